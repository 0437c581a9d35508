      SUBROUTINE SHOW
      COMMON /VALS/ I, J, Y(2)
      COMMON W(2)
      COMMON /TXT/ C1, C2, C3, C4, N
      INTEGER C1, C2, C3, C4, N
      CHARACTER*4 T
      WRITE (T, '(A4)') C2
      WRITE (*, *) I, J, Y, W, T, N
      I = 0
      Y(2) = -Y(2)
      W(2) = W(1) + W(2)
      END
