      PROGRAM INTR
      COMMON /SZ/ N, M
      DIMENSION A(24), C(2,3,4)
      CHARACTER*6 NAMES(3), CNAME, TAG
      EXTERNAL CNAME, TAG
      DATA NAMES /'ALPHA', 'BETA', 'GAMMA'/
      N = 2
      M = 3
      DO 10 I = 1, 24
   10 A(I) = I
      CALL ADJ(A, 4)
      CALL ADJ3(A(3), 2, 3)
      CALL CHS(NAMES, 3)
      WRITE (6,100) CNAME(2), TAG(7)
  100 FORMAT (1X, A, '|', A, '|')
      WRITE (6,110) 2**10, 2**(-1), (-2)**3, (-3)**(-1), 1**(-5),
     1   7/2, -7/2, MOD(-7,2), 2.0**(-2), 4.0**0.5, (-2.0)**3
  110 FORMAT (1X, 8I6 / 1X, 3F8.4)
      WRITE (6,120) AMAX0(1,5,3), MAX1(1.5,2.5), AMIN1(3.,-1.),
     1   MIN0(4,2)
  120 FORMAT (1X, F5.1, I4, F6.1, I4)
      WRITE (6,130) IFIX(-3.7), IDINT(-3.7D0), NINT(-2.5),
     1   IDNINT(2.5D0), AINT(-3.7), ANINT(-2.5), DNINT(0.5D0),
     1   SIGN(3.0,-0.0)
  130 FORMAT (1X, 4I4, 4F6.1)
      WRITE (6,140) DIM(5.0,3.0), IDIM(3,5), DDIM(1D0,2D0),
     1   DPROD(1.1,1.1), SNGL(1.0D0/3.0D0), DFLOAT(7),
     1   FLOAT(3)/2, ABS(-2), IABS(-4)
  140 FORMAT (1X, F5.1, I3, F5.1, F20.14, F10.7, 2F5.1, 2I3)
      WRITE (6,150) ALOG(10.), ALOG10(1000.), DLOG(2.D0),
     1   ATAN2(1.,-1.), DATAN2(-1.D0,-1.D0), SINH(1.),
     1   DTANH(.5D0), LOG(2.0)
  150 FORMAT (1X, 8F10.6)
      WRITE (6,160) ICHAR('A'), CHAR(66), INDEX('HELLO', 'LL'),
     1   LGE('B', 'A'), LLT('B', 'A'), LEN('ABC  ')
  160 FORMAT (1X, I4, 1X, A1, I3, 2L2, I3)
      END
      SUBROUTINE ADJ(A, K)
      COMMON /SZ/ N, M
      DIMENSION A(N*K, M)
      WRITE (6,100) (A(N*K,J), J = 1, M), A(1,M)
  100 FORMAT (1X, 4F6.1)
      END
      SUBROUTINE ADJ3(C, L1, L2)
      DIMENSION C(L1, 0:L2-1, *)
      WRITE (6,100) C(1,0,1), C(2,2,1), C(1,1,2), C(L1,L2-1,3)
  100 FORMAT (1X, 4F6.1)
      END
      SUBROUTINE CHS(S, N)
      CHARACTER*(*) S(*)
      DO 10 I = N, 1, -1
   10 WRITE (6,100) I, S(I), LEN(S(I)), S(I)(2:3)
  100 FORMAT (1X, I2, 1X, A, I3, 1X, A)
      END
      CHARACTER*6 FUNCTION CNAME(I)
      CHARACTER*6 TAG
      CNAME = 'NAME' // CHAR(ICHAR('0') + I)
      RETURN
      ENTRY TAG(I)
      TAG = 'TAG'
      TAG(5:5) = CHAR(ICHAR('0') + I)
      END
