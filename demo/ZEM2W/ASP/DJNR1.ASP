;  DJNR1.ASP  -  ZEM/2 daily quote script, opening part
;
;  Dials Dow Jones News/Retrieval, logs on and opens the capture log that
;  the ZEM/2 automated update reads afterwards. ZEM/2 copies this part once
;  to the top of DJDAY.ASP, then DJNR2.ASP once per group of symbols, then
;  DJNR3.ASP. Edit the dialing entry and the prompts to fit your service.
;  The account name and password are asked for when the script runs;
;  none is kept in this file.

proc main
   string UserId, Password

   sdlginput "Dow Jones News/Retrieval" "Account name:" UserId
   sdlginput "Dow Jones News/Retrieval" "Password:" Password MASKED

   set capture file "PCPLUS.LOG"
   set capture path "C:\ZEM2W\QUOTES"
   set capture overwrite ON

   dial DATA "DOW JONES"
   while $DIALING
      yield
   endwhile
   if not $CARRIER
      errormsg "No connection to Dow Jones News/Retrieval."
      exit
   endif

   waitfor "WHAT SERVICE PLEASE" 30
   transmit "DJNS^M"
   waitfor "ENTER ACCOUNT" 30
   transmit UserId
   transmit "^M"
   waitfor "ENTER PASSWORD" 30
   transmit Password
   transmit "^M"
   waitfor "ENTER QUERY" 60

   capture ON
   transmit "//CQ^M"
   waitfor "ENTER QUERY" 30

