! Loads of A(I+1) whose value the next iteration loads again as A(I): the
! value may be carried across the back edge, unless the loop stores into
! A, or the next iteration's subscript is another element.
subroutine pairs(a, b, n)
  integer :: n, i
  real :: a(n + 1), b(n)
  do i = 1, n
    b(i) = a(i) + a(i + 1)
  end do
end subroutine

subroutine pairs_down(a, b, n)
  integer :: n, i
  real :: a(n + 1), b(n)
  do i = n, 1, -1
    b(i) = a(i + 1) - a(i)
  end do
end subroutine

subroutine pairs_stored(a, n)
  integer :: n, i
  real :: a(n + 1)
  do i = 1, n
    a(i) = a(i) + a(i + 1)
  end do
end subroutine

subroutine pairs_next(a, n)
  integer :: n, i
  real :: a(n + 1)
  do i = 1, n
    a(i + 1) = a(i) + a(i + 1)
  end do
end subroutine

subroutine pairs_stride(a, b, n)
  integer :: n, i
  real :: a(2 * n + 2), b(n)
  do i = 1, 2 * n, 2
    b((i + 1) / 2) = a(i) * a(i + 1)
  end do
end subroutine

program loop_carried
  implicit none
  integer :: i
  real :: a(11), b(10)
  do i = 1, 11
    a(i) = real(i * i)
  end do
  call pairs(a, b, 10)
  write (*, '(10f7.1)') b
  call pairs_down(a, b, 10)
  write (*, '(10f7.1)') b
  call pairs_stored(a, 10)
  write (*, '(11f7.1)') a
  do i = 1, 11
    a(i) = real(i)
  end do
  call pairs_next(a, 10)
  write (*, '(11f7.1)') a
  do i = 1, 11
    a(i) = real(i)
  end do
  call pairs_stride(a, b, 5)
  write (*, '(5f7.1)') b(1:5)
end program
