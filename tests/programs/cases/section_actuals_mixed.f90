program section_actuals_mixed
  implicit none
  character(len=8) :: s
  real :: a(10)
  integer :: i, k, b(3,4)
  do i = 1, 10
     a(i) = real(i)
  end do
  do i = 1, 12
     b(mod(i-1,3)+1, (i-1)/3+1) = i
  end do
  s = 'abcdefgh'
  k = 2
  call both(a(10:1:-3), b(k,:), s(k+1:), k * 2)
  print *, a
  print *, b
  print *, s
end program
subroutine both(x, m, t, n)
  character(len=*) :: t
  integer :: n, i
  real :: x(n)
  integer :: m(n)
  print *, len(t), n
  do i = 1, n
    x(i) = x(i) + 0.5
    m(i) = m(i) * 10 + i
  end do
  t(2:2) = '*'
end subroutine
