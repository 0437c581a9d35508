C     LEVENBERG-MARQUARDT FIT OF Y = A*EXP(-B*X) + C, STIFF ODE
      PROGRAM LMODE
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      PARAMETER (M=8, N=3, LWA=M*N+N*N+3*N+2*M)
      DIMENSION X(N), WA(LWA), IWA(N)
      DIMENSION FVEC(M), FJAC(M,N)
      EQUIVALENCE (WA(1), FVEC(1)), (WA(M+1), FJAC(1,1))
      EXTERNAL FCN
      COMMON /DATA1/ T(8), Y(8)
      X(1) = 1.0D0
      X(2) = 0.1D0
      X(3) = 0.0D0
      CALL LMDR(FCN, M, N, X, WA, WA(M+1), WA(M+M*N+1), 30, INFO, NIT)
      WRITE (6,100) INFO, NIT, X
  100 FORMAT (' INFO', I2, ' NIT', I3, ' X=', 3F12.7)
      WRITE (6,110) (FVEC(I), I = 1, M)
  110 FORMAT (4E16.6)
      WRITE (6,120) FJAC(1,1), FJAC(M,N)
  120 FORMAT (2F10.5)
      CALL STIFF
      END
      BLOCK DATA BD1
      DOUBLE PRECISION T, Y
      COMMON /DATA1/ T(8), Y(8)
      DATA T / 0.D0, 1.D0, 2.D0, 3.D0, 4.D0, 5.D0, 6.D0, 7.D0 /
      DATA Y / 5.1D0, 3.95D0, 3.1D0, 2.55D0, 2.12D0, 1.86D0,
     1         1.63D0, 1.51D0 /
      END
      SUBROUTINE FCN(M, N, X, FVEC, FJAC, LDF, IFLAG)
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      DIMENSION X(N), FVEC(M), FJAC(LDF,N)
      COMMON /DATA1/ T(8), Y(8)
      DO 10 I = 1, M
         E = DEXP(-X(2)*T(I))
         IF (IFLAG .EQ. 1) FVEC(I) = X(1)*E + X(3) - Y(I)
         IF (IFLAG .EQ. 2) THEN
            FJAC(I,1) = E
            FJAC(I,2) = -X(1)*T(I)*E
            FJAC(I,3) = 1.0D0
         END IF
   10 CONTINUE
      END
      SUBROUTINE LMDR(FCN, M, N, X, FVEC, FJAC, W, MAXIT, INFO, NIT)
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      DIMENSION X(N), FVEC(M), FJAC(M,N), W(*)
      EXTERNAL FCN
C     W: A(N,N) AT 1, G(N) AT N*N+1, DX AT N*N+N+1, XN AT N*N+2N+1,
C        FN(M) AT N*N+3N+1
      IA = 1
      IG = IA + N*N
      ID = IG + N
      IX = ID + N
      IF = IX + N
      ALAM = 1.0D-3
      INFO = 0
      CALL FCN(M, N, X, FVEC, FJAC, M, 1)
      S0 = DNRM2S(M, FVEC)
      DO 100 NIT = 1, MAXIT
         CALL FCN(M, N, X, FVEC, FJAC, M, 2)
   20    CALL NORMEQ(M, N, FJAC, FVEC, W(IA), W(IG), ALAM)
         CALL GSOLV(N, W(IA), W(IG), W(ID))
         DO 30 J = 1, N
   30    W(IX+J-1) = X(J) - W(ID+J-1)
         CALL FCN(M, N, W(IX), W(IF), FJAC, M, 1)
         S1 = DNRM2S(M, W(IF))
         IF (S1 - S0) 40, 40, 35
   35    ALAM = ALAM * 10.0D0
         IF (ALAM .GT. 1.0D10) GO TO 200
         GO TO 20
   40    DO 45 J = 1, N
   45    X(J) = W(IX+J-1)
         CALL DCOPY1(M, W(IF), FVEC)
         ALAM = ALAM * 0.1D0
         IF (S0 - S1 .LT. 1.0D-8 * S0) GO TO 150
         S0 = S1
  100 CONTINUE
      NIT = MAXIT
      INFO = 5
      RETURN
  150 INFO = 1
      CALL FCN(M, N, X, FVEC, FJAC, M, 2)
      RETURN
  200 INFO = 2
      END
      DOUBLE PRECISION FUNCTION DNRM2S(N, V)
      DOUBLE PRECISION V(*)
      DNRM2S = 0.0D0
      DO 10 I = 1, N
   10 DNRM2S = DNRM2S + V(I)**2
      END
      SUBROUTINE DCOPY1(N, A, B)
      DOUBLE PRECISION A(N), B(N)
      DO 10 I = 1, N
   10 B(I) = A(I)
      END
      SUBROUTINE NORMEQ(M, N, AJ, F, A, G, ALAM)
      DOUBLE PRECISION AJ(M,N), F(M), A(N,N), G(N), ALAM, S
      DO 20 I = 1, N
         S = 0.0D0
         DO 5 K = 1, M
    5    S = S + AJ(K,I) * F(K)
         G(I) = S
         DO 10 J = 1, N
            S = 0.0D0
            DO 8 K = 1, M
    8       S = S + AJ(K,I) * AJ(K,J)
            A(I,J) = S
   10    CONTINUE
         A(I,I) = A(I,I) * (1.0D0 + ALAM)
   20 CONTINUE
      END
      SUBROUTINE GSOLV(N, A, B, X)
      DOUBLE PRECISION A(N,N), B(N), X(N), P, T
      DO 30 K = 1, N - 1
         DO 20 I = K + 1, N
            P = A(I,K) / A(K,K)
            DO 10 J = K, N
   10       A(I,J) = A(I,J) - P * A(K,J)
            B(I) = B(I) - P * B(K)
   20    CONTINUE
   30 CONTINUE
      DO 50 I = N, 1, -1
         T = B(I)
         DO 40 J = I + 1, N
   40    T = T - A(I,J) * X(J)
         X(I) = T / A(I,I)
   50 CONTINUE
      END
C     BACKWARD EULER ON ROBERTSON-LIKE STIFF SYSTEM WITH NEWTON
      SUBROUTINE STIFF
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      DIMENSION Y(3), YN(3), F(3), AJ(3,3), R(3), D(3)
      SAVE NCALL
      DATA NCALL /0/
      Y(1) = 1.0D0
      Y(2) = 0.0D0
      Y(3) = 0.0D0
      H = 1.0D-2
      TT = 0.0D0
      DO 90 ISTEP = 1, 40
         DO 5 I = 1, 3
    5    YN(I) = Y(I)
         DO 50 ITER = 1, 10
            CALL ROBF(YN, F, AJ)
            NCALL = NCALL + 1
            DO 20 I = 1, 3
               R(I) = YN(I) - Y(I) - H * F(I)
               DO 20 J = 1, 3
                  AJ(I,J) = -H * AJ(I,J)
                  IF (I .EQ. J) AJ(I,J) = AJ(I,J) + 1.0D0
   20       CONTINUE
            CALL GSOLV(3, AJ, R, D)
            DN = 0.0D0
            DO 30 I = 1, 3
               YN(I) = YN(I) - D(I)
               DN = DMAX1(DN, DABS(D(I)))
   30       CONTINUE
            IF (DN .LT. 1.0D-12) GO TO 60
   50    CONTINUE
   60    DO 70 I = 1, 3
   70    Y(I) = YN(I)
         TT = TT + H
         IF (MOD(ISTEP, 10) .EQ. 0) WRITE (6,100) TT, Y, ITER
         H = H * 1.2D0
   90 CONTINUE
  100 FORMAT (1X, F9.4, 3(1X, 1PE14.6), I4)
      WRITE (6,'(A, I5)') ' NEWTON CALLS', NCALL
      END
      SUBROUTINE ROBF(Y, F, AJ)
      DOUBLE PRECISION Y(3), F(3), AJ(3,3)
      F(1) = -0.04D0*Y(1) + 1.0D4*Y(2)*Y(3)
      F(3) = 3.0D7*Y(2)*Y(2)
      F(2) = -F(1) - F(3)
      AJ(1,1) = -0.04D0
      AJ(1,2) = 1.0D4*Y(3)
      AJ(1,3) = 1.0D4*Y(2)
      AJ(3,1) = 0.0D0
      AJ(3,2) = 6.0D7*Y(2)
      AJ(3,3) = 0.0D0
      AJ(2,1) = -AJ(1,1)
      AJ(2,2) = -AJ(1,2) - AJ(3,2)
      AJ(2,3) = -AJ(1,3)
      END
