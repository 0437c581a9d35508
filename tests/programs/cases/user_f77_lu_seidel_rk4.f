C     NUMERICAL-RECIPES STYLE DRIVER: LU DECOMPOSITION WITH IMPLICIT
C     PIVOTING, BACK SUBSTITUTION, INVERSE AND DETERMINANT, GAUSS-SEIDEL
C     ITERATION ON A DIAGONALLY DOMINANT SYSTEM, AND A FOURTH-ORDER
C     RUNGE-KUTTA INTEGRATOR WITH THE DERIVATIVES PASSED AS AN EXTERNAL.
      PROGRAM LUGSRK
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      PARAMETER (NP = 6, NMAX = 10)
      DIMENSION A(NP, NP), AS(NP, NP), B(NP), X(NP), Y(NP, NP)
      DIMENSION INDX(NP)
      COMMON /PARMS/ OMEGA, DAMP
      EXTERNAL DERIVS
      DATA ((AS(I, J), J = 1, 4), I = 1, 4)
     &   / 4.0D0, -1.0D0,  1.0D0,  2.0D0,
     &     2.0D0,  5.0D0, -2.0D0,  1.0D0,
     &    -1.0D0,  1.0D0,  6.0D0, -1.0D0,
     &     1.0D0,  2.0D0,  1.0D0,  7.0D0 /
      DATA B / 12.0D0, 7.0D0, 14.0D0, 33.0D0, 2*0.0D0 /
      N = 4
      CALL MCOPY(AS, A, N, NP)
      CALL LUDCMP(A, N, NP, INDX, D, IERR)
      IF (IERR .NE. 0) GO TO 900
      DO 10 J = 1, N
        D = D * A(J, J)
   10 CONTINUE
      WRITE (6, 100) D
      DO 20 I = 1, N
        X(I) = B(I)
   20 CONTINUE
      CALL LUBKSB(A, N, NP, INDX, X)
      WRITE (6, 110) (X(I), I = 1, N)
      CALL RESID(AS, X, B, N, NP, R)
      WRITE (6, 120) R .LT. 1.0D-12
C     INVERSE, COLUMN BY COLUMN
      DO 40 J = 1, N
        DO 30 I = 1, N
          Y(I, J) = 0.0D0
   30   CONTINUE
        Y(J, J) = 1.0D0
        CALL LUBKSB(A, N, NP, INDX, Y(1, J))
   40 CONTINUE
      DO 50 I = 1, N
        WRITE (6, 130) (Y(I, J), J = 1, N)
   50 CONTINUE
C     GAUSS-SEIDEL
      DO 60 I = 1, N
        X(I) = 0.0D0
   60 CONTINUE
      CALL GSEID(AS, B, X, N, NP, 1.0D-10, 200, ITER)
      WRITE (6, 140) ITER, (X(I), I = 1, N)
C     SINGULAR MATRIX
      CALL MCOPY(AS, A, N, NP)
      DO 70 J = 1, N
        A(3, J) = 2.0D0 * A(1, J)
   70 CONTINUE
      CALL LUDCMP(A, N, NP, INDX, D, IERR)
      WRITE (6, 150) IERR
C     DAMPED OSCILLATOR WITH RK4
      OMEGA = 2.0D0
      DAMP = 0.1D0
      Y(1, 1) = 1.0D0
      Y(2, 1) = 0.0D0
      T = 0.0D0
      H = 0.05D0
      DO 80 ISTEP = 1, 40
        CALL RK4(Y(1, 1), 2, T, H, Y(1, 2), DERIVS)
        Y(1, 1) = Y(1, 2)
        Y(2, 1) = Y(2, 2)
        T = T + H
        IF (MOD(ISTEP, 10) .EQ. 0) WRITE (6, 160) T, Y(1, 1), Y(2, 1)
   80 CONTINUE
      STOP
  900 WRITE (6, *) 'SINGULAR'
  100 FORMAT (' DET =', F14.6)
  110 FORMAT (' X   =', 4F12.8)
  120 FORMAT (' RESIDUAL SMALL ', L1)
  130 FORMAT (' INV ', 4F12.8)
  140 FORMAT (' GS', I4, 4F12.8)
  150 FORMAT (' SINGULAR IERR =', I2)
  160 FORMAT (' T=', F6.2, 2F14.8)
      END
      SUBROUTINE MCOPY(A, B, N, NP)
      DOUBLE PRECISION A(NP, *), B(NP, *)
      DO 10 J = 1, N
      DO 10 I = 1, N
        B(I, J) = A(I, J)
   10 CONTINUE
      END
      SUBROUTINE LUDCMP(A, N, NP, INDX, D, IERR)
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      PARAMETER (NMAX = 100, TINY = 1.0D-20)
      DIMENSION A(NP, NP), INDX(N), VV(NMAX)
      IERR = 0
      D = 1.0D0
      DO 12 I = 1, N
        AAMAX = 0.0D0
        DO 11 J = 1, N
          IF (DABS(A(I, J)) .GT. AAMAX) AAMAX = DABS(A(I, J))
   11   CONTINUE
        IF (AAMAX .EQ. 0.0D0) THEN
          IERR = 1
          RETURN
        ENDIF
        VV(I) = 1.0D0 / AAMAX
   12 CONTINUE
      DO 19 J = 1, N
        DO 14 I = 1, J - 1
          SUM = A(I, J)
          DO 13 K = 1, I - 1
            SUM = SUM - A(I, K) * A(K, J)
   13     CONTINUE
          A(I, J) = SUM
   14   CONTINUE
        AAMAX = 0.0D0
        DO 16 I = J, N
          SUM = A(I, J)
          DO 15 K = 1, J - 1
            SUM = SUM - A(I, K) * A(K, J)
   15     CONTINUE
          A(I, J) = SUM
          DUM = VV(I) * DABS(SUM)
          IF (DUM .GE. AAMAX) THEN
            IMAX = I
            AAMAX = DUM
          ENDIF
   16   CONTINUE
        IF (J .NE. IMAX) THEN
          DO 17 K = 1, N
            DUM = A(IMAX, K)
            A(IMAX, K) = A(J, K)
            A(J, K) = DUM
   17     CONTINUE
          D = -D
          VV(IMAX) = VV(J)
        ENDIF
        INDX(J) = IMAX
        IF (DABS(A(J, J)) .LT. 1.0D-13) THEN
          IERR = 2
          RETURN
        ENDIF
        IF (J .NE. N) THEN
          DUM = 1.0D0 / A(J, J)
          DO 18 I = J + 1, N
            A(I, J) = A(I, J) * DUM
   18     CONTINUE
        ENDIF
   19 CONTINUE
      RETURN
      END
      SUBROUTINE LUBKSB(A, N, NP, INDX, B)
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      DIMENSION A(NP, NP), INDX(N), B(N)
      II = 0
      DO 12 I = 1, N
        LL = INDX(I)
        SUM = B(LL)
        B(LL) = B(I)
        IF (II .NE. 0) THEN
          DO 11 J = II, I - 1
            SUM = SUM - A(I, J) * B(J)
   11     CONTINUE
        ELSE IF (SUM .NE. 0.0D0) THEN
          II = I
        ENDIF
        B(I) = SUM
   12 CONTINUE
      DO 14 I = N, 1, -1
        SUM = B(I)
        DO 13 J = I + 1, N
          SUM = SUM - A(I, J) * B(J)
   13   CONTINUE
        B(I) = SUM / A(I, I)
   14 CONTINUE
      END
      SUBROUTINE RESID(A, X, B, N, NP, R)
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      DIMENSION A(NP, *), X(*), B(*)
      R = 0.0D0
      DO 20 I = 1, N
        S = -B(I)
        DO 10 J = 1, N
   10   S = S + A(I, J) * X(J)
        R = DMAX1(R, DABS(S))
   20 CONTINUE
      END
      SUBROUTINE GSEID(A, B, X, N, NP, TOL, MAXIT, ITER)
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      DIMENSION A(NP, *), B(*), X(*)
      DO 30 ITER = 1, MAXIT
        DIFF = 0.0D0
        DO 20 I = 1, N
          S = B(I)
          DO 10 J = 1, N
            IF (J .NE. I) S = S - A(I, J) * X(J)
   10     CONTINUE
          XN = S / A(I, I)
          DIFF = DMAX1(DIFF, DABS(XN - X(I)))
          X(I) = XN
   20   CONTINUE
        IF (DIFF .LT. TOL) RETURN
   30 CONTINUE
      ITER = -1
      END
      SUBROUTINE RK4(Y, N, X, H, YOUT, DERIVS)
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      PARAMETER (NMAX = 10)
      DIMENSION Y(N), YOUT(N), DYDX(NMAX), YT(NMAX), DYT(NMAX),
     *          DYM(NMAX)
      HH = H * 0.5D0
      H6 = H / 6.0D0
      XH = X + HH
      CALL DERIVS(X, Y, DYDX)
      DO 11 I = 1, N
        YT(I) = Y(I) + HH * DYDX(I)
   11 CONTINUE
      CALL DERIVS(XH, YT, DYT)
      DO 12 I = 1, N
        YT(I) = Y(I) + HH * DYT(I)
   12 CONTINUE
      CALL DERIVS(XH, YT, DYM)
      DO 13 I = 1, N
        YT(I) = Y(I) + H * DYM(I)
        DYM(I) = DYT(I) + DYM(I)
   13 CONTINUE
      CALL DERIVS(X + H, YT, DYT)
      DO 14 I = 1, N
        YOUT(I) = Y(I) + H6 * (DYDX(I) + DYT(I) + 2.0D0 * DYM(I))
   14 CONTINUE
      END
      SUBROUTINE DERIVS(T, Y, DY)
      DOUBLE PRECISION T, Y(2), DY(2), OMEGA, DAMP
      COMMON /PARMS/ OMEGA, DAMP
      DY(1) = Y(2)
      DY(2) = -OMEGA**2 * Y(1) - 2.0D0 * DAMP * OMEGA * Y(2)
      END
