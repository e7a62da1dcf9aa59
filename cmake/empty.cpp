// Placeholder so that a layer folder without sources still forms a library.
