
   capture OFF
   transmit "DISC^M"
   waitfor "LOGOFF" 30
   hangup
   quit
endproc
