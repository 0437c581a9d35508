      SUBROUTINE S(K, J)
      INTEGER K, J
      IF (J .EQ. 1) ASSIGN 30 TO K
      IF (J .EQ. 2) ASSIGN 40 TO K
      WRITE (*, K) J
   30 FORMAT (' THIRTY', I3)
   40 FORMAT (' FORTY', I3)
      END
      PROGRAM P
      CALL S(I, 1)
      CALL S(I, 2)
      END
