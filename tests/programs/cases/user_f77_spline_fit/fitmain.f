C     FIT SPLINES THROUGH SAMPLED FUNCTIONS; THE ARRAYS LIVE IN BLANK
C     COMMON AS ONE WORK VECTOR, CARVED INTO PIECES BY OFFSETS.
      PROGRAM FITSPL
      INTEGER MAXN
      PARAMETER (MAXN = 20)
      DOUBLE PRECISION WORK(5*MAXN)
      COMMON WORK
      INTEGER N, I, K, IX, IY, IB, IC, ID
      DOUBLE PRECISION U, S, F, ERRMAX, SEVAL
      EXTERNAL SEVAL
      F(U) = 1.0D0/(1.0D0 + 25.0D0*U*U)
      DO 50 K = 1, 2
         N = 6*K + 1
C        OFFSETS OF THE FIVE VECTORS IN THE WORK AREA
         IX = 1
         IY = IX + N
         IB = IY + N
         IC = IB + N
         ID = IC + N
         DO 10 I = 1, N
            WORK(IX+I-1) = -1.0D0 + 2.0D0*DBLE(I-1)/DBLE(N-1)
            WORK(IY+I-1) = F(WORK(IX+I-1))
   10    CONTINUE
         CALL SPLINE(N, WORK(IX), WORK(IY), WORK(IB), WORK(IC),
     1               WORK(ID))
         WRITE (6, 900) N
         ERRMAX = 0.0D0
         DO 20 I = 0, 8
            U = -1.0D0 + 0.25D0*DBLE(I)
            S = SEVAL(N, U, WORK(IX), WORK(IY), WORK(IB), WORK(IC),
     1                WORK(ID))
            WRITE (6, 901) U, S, F(U)
            ERRMAX = DMAX1(ERRMAX, DABS(S - F(U)))
   20    CONTINUE
         WRITE (6, 902) ERRMAX
   50 CONTINUE
      CALL LINCHK
      STOP
  900 FORMAT (/1X, 'RUNGE FUNCTION,', I3, ' KNOTS'/
     1        1X, '      U       SPLINE        EXACT')
  901 FORMAT (1X, F7.3, 2F13.7)
  902 FORMAT (1X, 'MAX ERROR', F12.7)
      END
C
      SUBROUTINE LINCHK
C     THE SAME BLANK COMMON SEEN AS FIVE NAMED VECTORS OF TEN: A SPLINE
C     THROUGH POINTS ON A STRAIGHT LINE IS THAT LINE.
      DOUBLE PRECISION X(10), Y(10), B(10), C(10), D(10), SEVAL, U
      COMMON X, Y, B, C, D
      INTEGER I
      DO 10 I = 1, 10
         X(I) = DBLE(I*I)
         Y(I) = 3.0D0 - 0.5D0*X(I)
   10 CONTINUE
      CALL SPLINE(10, X, Y, B, C, D)
      WRITE (6, 900) (B(I), I = 1, 9, 4), (C(I), I = 1, 9, 4)
      U = 50.0D0
      WRITE (6, 901) SEVAL(10, U, X, Y, B, C, D)
  900 FORMAT (/1X, 'LINE: B', 3F8.4, '  C', 3F8.4)
  901 FORMAT (1X, 'AT 50', F10.4)
      RETURN
      END
