      SUBROUTINE TALLY(A, N)
      REAL A(N)
      COMMON /STATS/ TOT
      TOT = 0
      DO 10 I = 1, N
         TOT = TOT + A(I)
   10 CONTINUE
      END
      CHARACTER*20 FUNCTION FMTD(X)
      WRITE (FMTD, '(A,F8.4,A)') '<', X, '>'
      END
