! Conversions of REAL values outside the range of the integer kind: the
! language leaves them to the processor. Under SSE2 INTEGER(4) results are
! the integer indefinite value -2147483648 (cvttss2si, cvttsd2si), for INT
! and NINT alike, NaN included; the smaller kinds take the low bits of the
! INTEGER(4) truncation. This pins the results, not gfortran's.
program nint_out_of_range
  implicit none
  real(4) :: a(5)
  real(8) :: b(5)
  integer :: k
  call values(a, b)
  do k = 1, size(a)
    print '(i3, 4i12)', k, int(a(k)), nint(a(k)), int(b(k)), nint(b(k))
  end do
  print '(2i6)', int(a(1) / 1.0e7, 1), int(b(1) / 1.0d4, 2)
contains
  subroutine values(p, q)
    real(4), intent(out) :: p(:)
    real(8), intent(out) :: q(:)
    real(8) :: zero
    zero = 0.0d0
    p = (/3.0e9, -3.0e9, 1.0e30, 2147483648.0, -2147483904.0/)
    q = (/3.0d9, -3.0d9, 2147483647.5d0, -2147483648.5d0, 1.0d300/)
    p(5) = real((zero / zero), 4)
    q(5) = zero / zero
  end subroutine values
end program nint_out_of_range
