C     A FIXED-FORM PROGRAM IN THE OLD STYLE: COMMON, EQUIVALENCE, DATA,
C     COMPUTED AND ASSIGNED GOTO, ARITHMETIC IF, ENTRY, ASSUMED SIZE.
      PROGRAM OLDSTY
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      COMMON /STATE/ X(10), N
      DIMENSION IW(4)
      REAL*8 PAIR(2)
      INTEGER*4 IBITS2(4)
      EQUIVALENCE (PAIR(1), IBITS2(1))
      DATA IW /3, 1, 4, 1/
      DATA (X(I), I = 1, 3) /1.5D0, 2.5D0, 3.5D0/
      N = 3
      CALL ADDPT(4.5D0)
      CALL ADDPT(5.5D0)
      WRITE (6, 100) N, (X(I), I = 1, N)
  100 FORMAT (1X, 'N =', I3, ' X =', 5F6.2)
      S = 0.0D0
      DO 20 I = 1, 4
         GO TO (11, 12, 13, 14), IW(I)
   11    S = S + 1.0D0
         GO TO 20
   12    S = S + 10.0D0
         GO TO 20
   13    S = S + 100.0D0
         GO TO 20
   14    S = S + 1000.0D0
   20 CONTINUE
      WRITE (6, 101) S
  101 FORMAT (1X, 'COMPUTED GOTO SUM', F10.1)
      K = 0
      DO 30 I = -2, 2
         IF (I) 31, 32, 33
   31    K = K - 1
         GO TO 30
   32    K = K + 100
         GO TO 30
   33    K = K + 10
   30 CONTINUE
      WRITE (6, 102) K
  102 FORMAT (1X, 'ARITHMETIC IF', I6)
      ASSIGN 40 TO LBL
      GO TO LBL
      WRITE (6, *) 'SKIPPED'
   40 WRITE (6, 103) TOTAL(X, N), AVG(X, N)
  103 FORMAT (1X, 'TOTAL', F8.2, ' AVERAGE', F8.3)
      PAIR(1) = 1.0D0
      WRITE (6, 104) IBITS2(2)
  104 FORMAT (1X, 'HIGH WORD OF 1D0', Z10)
      WRITE (6, 105)
  105 FORMAT (1X, 11HHOLLERITH: , 3HOK.)
      STOP
      END
      SUBROUTINE ADDPT(V)
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      COMMON /STATE/ X(10), N
      N = N + 1
      X(N) = V
      RETURN
      END
      DOUBLE PRECISION FUNCTION TOTAL(A, M)
      DOUBLE PRECISION A(*), AVG
      TOTAL = 0.0D0
      DO 10 I = 1, M
   10 TOTAL = TOTAL + A(I)
      RETURN
      ENTRY AVG(A, M)
      AVG = 0.0D0
      DO 11 I = 1, M
   11 AVG = AVG + A(I)
      AVG = AVG / M
      RETURN
      END
