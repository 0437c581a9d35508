      SUBROUTINE S(J)
      INTEGER J, K, M
      IF (J .LT. 0) ASSIGN 10 TO M
      K = J
      PRINT *, 'S', K
      GO TO K, (10)
   10 PRINT *, 'NOT REACHED'
      END
      PROGRAM P
      CALL S(5)
      END
