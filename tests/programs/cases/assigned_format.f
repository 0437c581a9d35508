C     FMT= through a variable given a FORMAT label by ASSIGN.
      PROGRAM P
      X = 3.5
      ASSIGN 40 TO IFMT
      WRITE (6, IFMT) X
      DO 30 K = 1, 2
        IF (K .EQ. 1) ASSIGN 10 TO IFMT
        IF (K .EQ. 2) ASSIGN 20 TO IFMT
        WRITE (6, IFMT) X * K, K
        PRINT IFMT, -X, K
   30 CONTINUE
   10 FORMAT (1X, F6.2, I3)
   20 FORMAT (1X, 'X', F7.3, ' K', I2)
   40 FORMAT (1X, F6.2)
      END
