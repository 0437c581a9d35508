C     A fixed-form DO whose start value begins with a parenthesis.
      PROGRAM DOSTRT
      INTEGER I, K, N
      N = 2
      DO 10 K = (N + 1)*2, 10, 2
        PRINT '(I4)', K
   10 CONTINUE
      DO 20 I = MIN(N, 5) + 1, 4
        PRINT '(I4)', I
   20 CONTINUE
      END
