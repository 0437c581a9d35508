C     RESULTS OF A FUNCTION AND ITS ENTRIES DEFINED THROUGH EACH OTHER
      PROGRAM ENTNAM
      REAL F, G
      CHARACTER*5 CF, CG
      DOUBLE PRECISION DF, DE
      WRITE (6, 100) F(1.5), G(2.5), F(-1.0), G(-3.0)
  100 FORMAT (1X, 4F8.3)
      WRITE (6, 101) CF(1), CG(2), CF(2), CG(1)
  101 FORMAT (1X, 4('[', A, ']'))
      WRITE (6, 102) DF(2.0D0), DE(3.0D0)
  102 FORMAT (1X, 2F10.4)
      END
      REAL FUNCTION F(X)
      REAL G
      ENTRY G(X)
      IF (X .GT. 0.0) THEN
         F = X * 2.0
      ELSE
         G = X * 3.0
      END IF
      END
      CHARACTER*5 FUNCTION CF(K)
      CHARACTER*5 CG
      IF (K .EQ. 1) THEN
         CF = 'ONE'
      ELSE
         CG = 'TWO'
      END IF
      RETURN
      ENTRY CG(K)
      IF (K .EQ. 1) THEN
         CF = 'UNO'
      ELSE
         CG = 'DOS'
      END IF
      END
      DOUBLE PRECISION FUNCTION DF(X)
      DOUBLE PRECISION X, DE
      DE = X * X
      RETURN
      ENTRY DE(X)
      DF = X + 100.0D0
      END
