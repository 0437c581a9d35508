      PROGRAM LINP
      DOUBLE PRECISION A(10,10), B(10), Z(10), RCOND, DET(2), W(150)
      DOUBLE PRECISION WQ(10,5), DDOT
      INTEGER IPVT(10), IW(30)
      REAL SW(300)
      EQUIVALENCE (W(1), SW(1)), (W(101), WQ(1,1))
      LDA = 10
      N = 6
      DO 10 J = 1, N
         DO 10 I = 1, N
            A(I,J) = 1.0D0 / DBLE(I + J - 1)
            IF (I .EQ. J) A(I,J) = A(I,J) + 1.0D-1 * DBLE(I)
   10 CONTINUE
      DO 15 I = 1, N
   15 B(I) = DBLE(I)
      CALL DGECO(A, LDA, N, IPVT, RCOND, Z)
      WRITE (6,100) RCOND, (IPVT(I), I = 1, N)
  100 FORMAT (' RCOND =', 1PD13.5, ' IPVT =', 10I3)
      CALL DGESL(A, LDA, N, IPVT, B, 0)
      WRITE (6,110) (B(I), I = 1, N)
  110 FORMAT (' X =', 3F20.12)
      CALL DGEDI(A, LDA, N, IPVT, DET, Z, 10)
      WRITE (6,120) DET
  120 FORMAT (' DET =', F14.10, ' * 10**', F5.1)
C     STRIDED BLAS ON A ROW AND BACKWARDS
      DO 20 I = 1, 20
   20 W(I) = DBLE(I)
      CALL DAXPY(5, 2.0D0, W(1), 2, W(11), -1)
      WRITE (6,130) (W(I), I = 11, 15)
  130 FORMAT (' AXPY', 5F8.2)
      WRITE (6,140) IDAMAX(4, W(11), 1), DDOT(3, W(1), 3, W(2), 2)
  140 FORMAT (' IDAMAX', I3, ' DDOT', F10.2)
      CALL DSCAL(3, -1.0D0, A(2,1), LDA)
      WRITE (6,150) (A(2,J), J = 1, 4)
  150 FORMAT (' ROW2', 4F12.6)
      SW(1) = 1.5
      SW(2) = 2.5
      WRITE (6,160) SW(1), SW(2), W(101)
  160 FORMAT (' EQV', 2F6.2, F6.2)
      IW(1) = 0
      END
      SUBROUTINE DGECO(A, LDA, N, IPVT, RCOND, Z)
      INTEGER LDA, N, IPVT(1)
      DOUBLE PRECISION A(LDA,1), Z(1), RCOND
      DOUBLE PRECISION DDOT, EK, T, WK, WKM, ANORM, S, DASUM, SM, YNORM
      INTEGER INFO, J, K, KB, KP1, L
      ANORM = 0.0D0
      DO 10 J = 1, N
         ANORM = DMAX1(ANORM, DASUM(N, A(1,J), 1))
   10 CONTINUE
      CALL DGEFA(A, LDA, N, IPVT, INFO)
      EK = 1.0D0
      DO 20 J = 1, N
         Z(J) = 0.0D0
   20 CONTINUE
      DO 100 K = 1, N
         IF (Z(K) .NE. 0.0D0) EK = DSIGN(EK, -Z(K))
         IF (DABS(EK-Z(K)) .LE. DABS(A(K,K))) GO TO 30
            S = DABS(A(K,K))/DABS(EK-Z(K))
            CALL DSCAL(N, S, Z, 1)
            EK = S*EK
   30    CONTINUE
         WK = EK - Z(K)
         WKM = -EK - Z(K)
         S = DABS(WK)
         SM = DABS(WKM)
         IF (A(K,K) .EQ. 0.0D0) GO TO 40
            WK = WK/A(K,K)
            WKM = WKM/A(K,K)
         GO TO 50
   40    CONTINUE
            WK = 1.0D0
            WKM = 1.0D0
   50    CONTINUE
         KP1 = K + 1
         IF (KP1 .GT. N) GO TO 90
            DO 60 J = KP1, N
               SM = SM + DABS(Z(J)+WKM*A(K,J))
               Z(J) = Z(J) + WK*A(K,J)
               S = S + DABS(Z(J))
   60       CONTINUE
            IF (S .GE. SM) GO TO 80
               T = WKM - WK
               WK = WKM
               DO 70 J = KP1, N
                  Z(J) = Z(J) + T*A(K,J)
   70          CONTINUE
   80       CONTINUE
   90    CONTINUE
         Z(K) = WK
  100 CONTINUE
      S = 1.0D0/DASUM(N, Z, 1)
      CALL DSCAL(N, S, Z, 1)
      DO 120 KB = 1, N
         K = N + 1 - KB
         IF (K .LT. N) Z(K) = Z(K) + DDOT(N-K, A(K+1,K), 1, Z(K+1), 1)
         IF (DABS(Z(K)) .LE. 1.0D0) GO TO 110
            S = 1.0D0/DABS(Z(K))
            CALL DSCAL(N, S, Z, 1)
  110    CONTINUE
         L = IPVT(K)
         T = Z(L)
         Z(L) = Z(K)
         Z(K) = T
  120 CONTINUE
      S = 1.0D0/DASUM(N, Z, 1)
      CALL DSCAL(N, S, Z, 1)
      YNORM = 1.0D0
      CALL DGESL(A, LDA, N, IPVT, Z, 0)
      S = 1.0D0/DASUM(N, Z, 1)
      CALL DSCAL(N, S, Z, 1)
      YNORM = S*YNORM
      IF (ANORM .NE. 0.0D0) RCOND = YNORM/ANORM
      IF (ANORM .EQ. 0.0D0) RCOND = 0.0D0
      RETURN
      END
      SUBROUTINE DGEFA(A, LDA, N, IPVT, INFO)
      INTEGER LDA, N, IPVT(1), INFO
      DOUBLE PRECISION A(LDA,1), T
      INTEGER IDAMAX, J, K, KP1, L, NM1
      INFO = 0
      NM1 = N - 1
      IF (NM1 .LT. 1) GO TO 70
      DO 60 K = 1, NM1
         KP1 = K + 1
         L = IDAMAX(N-K+1, A(K,K), 1) + K - 1
         IPVT(K) = L
         IF (A(L,K) .EQ. 0.0D0) GO TO 40
            IF (L .EQ. K) GO TO 10
               T = A(L,K)
               A(L,K) = A(K,K)
               A(K,K) = T
   10       CONTINUE
            T = -1.0D0/A(K,K)
            CALL DSCAL(N-K, T, A(K+1,K), 1)
            DO 30 J = KP1, N
               T = A(L,J)
               IF (L .EQ. K) GO TO 20
                  A(L,J) = A(K,J)
                  A(K,J) = T
   20          CONTINUE
               CALL DAXPY(N-K, T, A(K+1,K), 1, A(K+1,J), 1)
   30       CONTINUE
         GO TO 50
   40    CONTINUE
            INFO = K
   50    CONTINUE
   60 CONTINUE
   70 CONTINUE
      IPVT(N) = N
      IF (A(N,N) .EQ. 0.0D0) INFO = N
      RETURN
      END
      SUBROUTINE DGESL(A, LDA, N, IPVT, B, JOB)
      INTEGER LDA, N, IPVT(1), JOB
      DOUBLE PRECISION A(LDA,1), B(1), DDOT, T
      INTEGER K, KB, L, NM1
      NM1 = N - 1
      IF (JOB .NE. 0) GO TO 50
         IF (NM1 .LT. 1) GO TO 30
         DO 20 K = 1, NM1
            L = IPVT(K)
            T = B(L)
            IF (L .EQ. K) GO TO 10
               B(L) = B(K)
               B(K) = T
   10       CONTINUE
            CALL DAXPY(N-K, T, A(K+1,K), 1, B(K+1), 1)
   20    CONTINUE
   30    CONTINUE
         DO 40 KB = 1, N
            K = N + 1 - KB
            B(K) = B(K)/A(K,K)
            T = -B(K)
            CALL DAXPY(K-1, T, A(1,K), 1, B(1), 1)
   40    CONTINUE
      GO TO 100
   50 CONTINUE
         DO 60 K = 1, N
            T = DDOT(K-1, A(1,K), 1, B(1), 1)
            B(K) = (B(K) - T)/A(K,K)
   60    CONTINUE
  100 CONTINUE
      RETURN
      END
      SUBROUTINE DGEDI(A, LDA, N, IPVT, DET, WORK, JOB)
      INTEGER LDA, N, IPVT(1), JOB
      DOUBLE PRECISION A(LDA,1), DET(2), WORK(1), TEN
      INTEGER I
      IF (JOB/10 .EQ. 0) GO TO 70
         DET(1) = 1.0D0
         DET(2) = 0.0D0
         TEN = 10.0D0
         DO 50 I = 1, N
            IF (IPVT(I) .NE. I) DET(1) = -DET(1)
            DET(1) = A(I,I)*DET(1)
            IF (DET(1) .EQ. 0.0D0) GO TO 60
   10       IF (DABS(DET(1)) .GE. 1.0D0) GO TO 20
               DET(1) = TEN*DET(1)
               DET(2) = DET(2) - 1.0D0
            GO TO 10
   20       CONTINUE
   30       IF (DABS(DET(1)) .LT. TEN) GO TO 40
               DET(1) = DET(1)/TEN
               DET(2) = DET(2) + 1.0D0
            GO TO 30
   40       CONTINUE
   50    CONTINUE
   60    CONTINUE
   70 CONTINUE
      RETURN
      END
      DOUBLE PRECISION FUNCTION DASUM(N, DX, INCX)
      DOUBLE PRECISION DX(1)
      DASUM = 0.0D0
      IF (N .LE. 0) RETURN
      NINCX = N*INCX
      DO 10 I = 1, NINCX, INCX
         DASUM = DASUM + DABS(DX(I))
   10 CONTINUE
      RETURN
      END
      SUBROUTINE DAXPY(N, DA, DX, INCX, DY, INCY)
      DOUBLE PRECISION DX(1), DY(1), DA
      IF (N .LE. 0) RETURN
      IF (DA .EQ. 0.0D0) RETURN
      IF (INCX .EQ. 1 .AND. INCY .EQ. 1) GO TO 20
      IX = 1
      IY = 1
      IF (INCX .LT. 0) IX = (-N+1)*INCX + 1
      IF (INCY .LT. 0) IY = (-N+1)*INCY + 1
      DO 10 I = 1, N
         DY(IY) = DY(IY) + DA*DX(IX)
         IX = IX + INCX
         IY = IY + INCY
   10 CONTINUE
      RETURN
   20 M = MOD(N, 4)
      IF (M .EQ. 0) GO TO 40
      DO 30 I = 1, M
         DY(I) = DY(I) + DA*DX(I)
   30 CONTINUE
      IF (N .LT. 4) RETURN
   40 MP1 = M + 1
      DO 50 I = MP1, N, 4
         DY(I) = DY(I) + DA*DX(I)
         DY(I + 1) = DY(I + 1) + DA*DX(I + 1)
         DY(I + 2) = DY(I + 2) + DA*DX(I + 2)
         DY(I + 3) = DY(I + 3) + DA*DX(I + 3)
   50 CONTINUE
      RETURN
      END
      DOUBLE PRECISION FUNCTION DDOT(N, DX, INCX, DY, INCY)
      DOUBLE PRECISION DX(1), DY(1), DTEMP
      DDOT = 0.0D0
      DTEMP = 0.0D0
      IF (N .LE. 0) RETURN
      IX = 1
      IY = 1
      IF (INCX .LT. 0) IX = (-N+1)*INCX + 1
      IF (INCY .LT. 0) IY = (-N+1)*INCY + 1
      DO 10 I = 1, N
         DTEMP = DTEMP + DX(IX)*DY(IY)
         IX = IX + INCX
         IY = IY + INCY
   10 CONTINUE
      DDOT = DTEMP
      RETURN
      END
      SUBROUTINE DSCAL(N, DA, DX, INCX)
      DOUBLE PRECISION DA, DX(1)
      IF (N .LE. 0) RETURN
      NINCX = N*INCX
      DO 10 I = 1, NINCX, INCX
         DX(I) = DA*DX(I)
   10 CONTINUE
      RETURN
      END
      INTEGER FUNCTION IDAMAX(N, DX, INCX)
      DOUBLE PRECISION DX(1), DMAX
      IDAMAX = 0
      IF (N .LT. 1) RETURN
      IDAMAX = 1
      IF (N .EQ. 1) RETURN
      IX = 1
      DMAX = DABS(DX(1))
      IX = IX + INCX
      DO 10 I = 2, N
         IF (DABS(DX(IX)) .LE. DMAX) GO TO 5
         IDAMAX = I
         DMAX = DABS(DX(IX))
    5    IX = IX + INCX
   10 CONTINUE
      RETURN
      END
