      DO 10 I = 1, 3
      DO 10 J = 1, 3
   10 X = X + 1
      DO 20, K = 1, 2
      DO 30 L = 1, 2
   30 CONTINUE
   20 CONTINUE
      DO 40 I = 1, 2
      DO 50 J = 1, 2
   40 CONTINUE
   50 CONTINUE
      DO10I=A(1,2)
      DO I = 1, 2
      END DO
      END
