      PROGRAM P
      ASSIGN 10 TO K
      PRINT *, 1
      GO TO K
   10 FORMAT(I3)
      PRINT *, 2
      END
