      PROGRAM EQV
      DIMENSION A(20), B(20), W(40)
      DOUBLE PRECISION DW(10)
      REAL RW(20)
      INTEGER IW(20)
      EQUIVALENCE (A(3), B(1)), (DW(1), RW(1)), (RW(1), IW(1))
      COMMON /WK/ W
      DO 10 I = 1, 20
   10 A(I) = FLOAT(I)
C     OVERLAPPING SHIFT THROUGH EQUIVALENCE
      DO 20 I = 1, 15
         B(I) = A(I) + 1.0
   20 CONTINUE
      WRITE (6,100) (A(I), I = 1, 20)
  100 FORMAT (1X, 10F6.1)
      DO 30 I = 1, 18
         A(I) = B(I) * 2.0
   30 CONTINUE
      WRITE (6,100) (A(I), I = 1, 20)
      DO 40 I = 1, 10
   40 DW(I) = DBLE(I) * 0.5D0
      WRITE (6,110) RW(3), IW(4), IW(5)
  110 FORMAT (1X, Z8.8, 1X, Z8.8, I12)
      IW(3) = 0
      IW(4) = 1073741824
      WRITE (6,120) DW(2)
  120 FORMAT (1X, F10.4)
      DO 50 I = 1, 40
   50 W(I) = 0.0
      CALL FILLW(W(5), W(11), 6)
      WRITE (6,100) (W(I), I = 1, 20)
      CALL ACC(W, W(2), 10)
      WRITE (6,100) (W(I), I = 1, 20)
      CALL CNT(3)
      CALL CNT(4)
      CALL RPT(N)
      WRITE (6,*) 'COUNT', N
      CALL RESET
      CALL CNT(1)
      CALL RPT(N)
      WRITE (6,*) 'COUNT', N
      END
      SUBROUTINE FILLW(X, Y, N)
      DIMENSION X(N), Y(N)
      DO 10 I = 1, N
         X(I) = FLOAT(I)
         Y(I) = -FLOAT(I)
   10 CONTINUE
      END
      SUBROUTINE ACC(X, Y, N)
      COMMON /WK/ W(40)
      DIMENSION X(*), Y(*)
C     X AND Y OVERLAP ONLY IN READ-ONLY WAY: X READ, W WRITTEN VIA COMMON
      DO 10 I = 1, N
         W(I + 20) = X(I) + Y(I)
   10 CONTINUE
      DO 20 I = 1, N
         W(I) = W(I + 20)
   20 CONTINUE
      END
      SUBROUTINE CNT(K)
      SAVE ITOT
      DATA ITOT /0/
      ITOT = ITOT + K
      RETURN
      ENTRY RPT(M)
      M = ITOT
      RETURN
      ENTRY RESET
      ITOT = 0
      END
