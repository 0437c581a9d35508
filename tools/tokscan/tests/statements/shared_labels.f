      DO 10 I = 1, 2
      DO 10 J = 1, 2
   10 X = X + 1
      DO 10 I = 1, 2
      DO 20 J = 1, 2
   20 CONTINUE
   10 CONTINUE
      DO 10 I = 1, 2
      DO 20 J = 1, 2
   10 CONTINUE
   20 CONTINUE
      END
