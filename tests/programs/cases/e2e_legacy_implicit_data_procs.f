C     Declarations of old: IMPLICIT, PARAMETER, DATA forms, dummy procs
      PROGRAM DECLS
      IMPLICIT CHARACTER*8 (C), LOGICAL (L), DOUBLE PRECISION (D)
      IMPLICIT INTEGER (W-Z)
      PARAMETER (N = 4, NSQ = N*N, PI = 3.1415926, TWOPI = 2*PI)
      PARAMETER (CNAME = 'PARAMNAM')
      CHARACTER*(*) GREET
      PARAMETER (GREET = 'hello, world')
      COMPLEX ZD(2)
      CHARACTER*10 SLOT
      INTEGER IB(3)
      DIMENSION ARR(N, N)
      EXTERNAL SQUARE, CUBE, DRIVER
      INTRINSIC SIN
      DATA SLOT(1:3) /'abc'/, SLOT(4:10) /'-------'/
      DATA ZD / (1.0, -1.0), (0.5, 2.0) /
      DATA IB / Z'FF', O'17', B'101' /
      DATA ARR / NSQ * 0.5 /
      DATA LFLAG, DVAL / .TRUE., 2.5D0 /
      CTEMP = CNAME
      XCOUNT = 7.9
      WRITE (6, 100) N, NSQ, TWOPI, CTEMP, GREET, LEN(GREET)
  100 FORMAT (1X, 2I4, F10.6, 1X, A, 1X, A, I3)
      WRITE (6, '(1X,A,4F6.2)') SLOT, ZD
      WRITE (6, '(1X,3I5,F6.2,L3,F6.2,I3)') IB, ARR(N,N), LFLAG, DVAL,
     &   XCOUNT
      CALL DRIVER(SQUARE, 3.0, R1)
      CALL DRIVER(CUBE, 2.0, R2)
      WRITE (6, '(1X,2F8.3)') R1, R2
      CALL TWICE(DRIVER, SQUARE, 1.5, R3)
      WRITE (6, '(1X,F8.3)') R3
      WRITE (6, '(1X,F8.4)') APPLY2(SIN, PI / 6)
      END
      SUBROUTINE SQUARE(X, Y)
      Y = X * X
      END
      SUBROUTINE CUBE(X, Y)
      Y = X * X * X
      END
      SUBROUTINE DRIVER(SUB, X, Y)
      EXTERNAL SUB
      CALL SUB(X, Y)
      Y = Y + 0.5
      END
      SUBROUTINE TWICE(DRV, SUB, X, Y)
      EXTERNAL DRV, SUB
      CALL DRV(SUB, X, T)
      CALL DRV(SUB, T, Y)
      END
      REAL FUNCTION APPLY2(F, X)
      EXTERNAL F
      APPLY2 = F(X) + F(2 * X)
      END
