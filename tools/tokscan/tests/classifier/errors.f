      A)
      X:+1
      STOP
