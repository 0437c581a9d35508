! external library routines, F77 style, called with sequence association
subroutine axpy(n, a, x, incx, y, incy)
  implicit none
  integer, intent(in) :: n, incx, incy
  real(8), intent(in) :: a, x(*)
  real(8), intent(inout) :: y(*)
  integer :: i, ix, iy
  if (n <= 0) return
  ix = 1; iy = 1
  if (incx < 0) ix = (1 - n) * incx + 1
  if (incy < 0) iy = (1 - n) * incy + 1
  do i = 1, n
    y(iy) = y(iy) + a * x(ix)
    ix = ix + incx
    iy = iy + incy
  end do
end subroutine axpy

real(8) function dot(n, x, incx, y, incy)
  implicit none
  integer, intent(in) :: n, incx, incy
  real(8), intent(in) :: x(*), y(*)
  integer :: i
  dot = 0
  do i = 0, n - 1
    dot = dot + x(1 + i * incx) * y(1 + i * incy)
  end do
end function dot

integer function counter(reset)
  implicit none
  logical, intent(in) :: reset
  integer, save :: calls = 0
  if (reset) calls = 0
  calls = calls + 1
  counter = calls
end function counter

subroutine fill_upper(s, n)
  implicit none
  character(len=*), intent(inout) :: s(*)
  integer, intent(in) :: n
  integer :: i, j, c
  do i = 1, n
    do j = 1, len(s(i))
      c = iachar(s(i)(j:j))
      if (c >= 97 .and. c <= 122) s(i)(j:j) = achar(c - 32)
    end do
  end do
end subroutine fill_upper

subroutine scale_block(a, lda, m, n, f)
  implicit none
  integer, intent(in) :: lda, m, n
  real(8), intent(inout) :: a(lda, *)
  real(8), intent(in) :: f
  a(1:m, 1:n) = f * a(1:m, 1:n)
end subroutine scale_block

subroutine swap_any(x, y, n)
  implicit none
  integer, intent(in) :: n
  integer, intent(inout) :: x(n), y(n)
  integer :: t(n)
  t = x; x = y; y = t
end subroutine swap_any

program seq_assoc
  implicit none
  real(8) :: v(10), w(10), m(6, 5)
  real(8), external :: dot
  integer, external :: counter
  integer :: i, j, k(8)
  character(len=5) :: names(4) = (/ 'alpha', 'beta ', 'gamma', 'delta' /)

  v = (/ (real(i, 8), i = 1, 10) /)
  w = 1.0d0
  call axpy(5, 2.0d0, v, 2, w, 1)           ! odd elements of v into w(1:5)
  print '(10f6.1)', w
  call axpy(3, 1.0d0, v(2), 3, w(6), 1)     ! v(2), v(5), v(8) into w(6:8)
  print '(10f6.1)', w
  call axpy(4, -1.0d0, v, 1, w, -2)         ! negative stride
  print '(10f6.1)', w
  print '(f10.2)', dot(10, v, 1, w, 1), dot(5, v(2), 2, v(1), 2), dot(3, w(10), -3, v, 1)
  i = counter(.true.)
  do j = 1, 4
    i = counter(.false.)
  end do
  print *, 'counter', i, counter(.false.) + counter(.false.)
  call fill_upper(names(2), 2)
  print '(4(a,"|"))', names
  forall (i = 1:6, j = 1:5) m(i, j) = 10 * i + j
  call scale_block(m(2, 2), 6, 3, 2, -1.0d0)
  print '(5f6.0)', (m(i, :), i = 1, 6)
  k = (/ (i, i = 1, 8) /)
  call swap_any(k(1), k(5), 3)
  print '(8i3)', k
  call swap_any(k(2), k(3), 1)
  print '(8i3)', k
  ! the same routine on a row-major view: stride lda
  call axpy(5, 1.0d0, m(1, 1), 6, m(6, 1), 6)
  print '(5f7.0)', m(6, :)
  print '(f10.1)', dot(6, m(1, 3), 1, m(1, 4), 1)
end program seq_assoc
