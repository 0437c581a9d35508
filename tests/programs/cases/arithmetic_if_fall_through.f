      PROGRAM FALLS
      INTEGER I, K
      REAL X
      K = 0
      DO 50 I = -1, 1
        X = REAL(I)
        IF (X) 10, 20, 20
   20   K = K + 100
        GO TO 30
   10   K = K + 1
   30   IF (I) 40, 40, 45
   40   K = K + 10
   45   IF (I) 46, 47, 46
   46   K = K + 1000
   47   CONTINUE
   50 CONTINUE
      PRINT *, K
      END
