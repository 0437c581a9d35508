      SUBROUTINE S(K, J)
      INTEGER K, J
      IF (J .EQ. 1) ASSIGN 10 TO K
      IF (J .EQ. 2) ASSIGN 20 TO K
      IF (J .EQ. 3) ASSIGN 30 TO K
      GO TO K
   10 PRINT *, 'S10'
      RETURN
   20 PRINT *, 'S20'
      RETURN
   30 FORMAT (I3)
      END
      PROGRAM P
      CALL S(I, 2)
      CALL S(I, 1)
      CALL S(I, 3)
      END
