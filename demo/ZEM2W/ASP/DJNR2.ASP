   transmit "$$S1 $$S2 $$S2 $$S2 $$S2^M"
   waitfor "ENTER QUERY" 60
