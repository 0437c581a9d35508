C     Language level 6: DO loops of a REAL variable with run-time bounds
C     run at least once; their counts are truncated.
      PROGRAM X6REAL
      REAL D, P, Q, H
      INTEGER N
      P = 1.0
      Q = 0.0
      H = 0.5
      N = 0
      DO 10 D = P, Q, H
        N = N + 1
   10 CONTINUE
      PRINT *, N, D
      N = 0
      Q = 2.2
      DO 20 D = P, Q, H
        N = N + 1
   20 CONTINUE
      PRINT *, N, D
      N = 0
      DO 30 D = Q, P, -H
        N = N + 1
   30 CONTINUE
      PRINT *, N, D
      END
