C     THREE-WAY ARITHMETIC IF ON VALUES IN STORAGE: A DUMMY, AN ARRAY
C     ELEMENT, A COMMON ELEMENT AND A DOUBLE PRECISION DUMMY
      PROGRAM STORED
      INTEGER I, K
      REAL X(3)
      DOUBLE PRECISION D
      COMMON /C/ IC(3)
      DATA X /-2.0, 0.0, 3.0/
      DO 10 I = 1, 3
        CALL SIGNI(I - 2, K)
        D = DBLE(X(I))
        WRITE (6, 100) I, K, KSIGN(X, I), KCOM(I), KDBL(D)
   10 CONTINUE
  100 FORMAT (1X, 5I4)
      END
      SUBROUTINE SIGNI(I, K)
      INTEGER I, K
      IF (I) 1, 2, 3
    1 K = -1
      RETURN
    2 K = 0
      RETURN
    3 K = 1
      END
      INTEGER FUNCTION KSIGN(X, I)
      REAL X(*)
      IF (X(I)) 1, 2, 3
    1 KSIGN = -1
      RETURN
    2 KSIGN = 0
      RETURN
    3 KSIGN = 1
      END
      INTEGER FUNCTION KCOM(I)
      COMMON /C/ IC(3)
      KCOM = 7
      IF (IC(I)) 1, 2, 3
    1 KCOM = -1
    2 RETURN
    3 KCOM = 1
      END
      INTEGER FUNCTION KDBL(D)
      DOUBLE PRECISION D
      KDBL = 0
      IF (D) 1, 3, 2
    1 KDBL = -1
      GO TO 3
    2 KDBL = 1
    3 CONTINUE
      END
      BLOCK DATA SIGNS
      COMMON /C/ IC(3)
      DATA IC /4, 0, -5/
      END
