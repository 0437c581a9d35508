! The using side: the DLL's COMMON blocks imported by DLLIMPORT after and
! before their COMMON statements (with VOLATILE or SAVE between); their
! members read, written, summed in a loop and passed by address.
subroutine user(n)
  dllimport bump
  common /shared/ i, x(4)
  dllimport shared
  integer :: i, n, k
  real :: x
  do k = 1, 4
    x(k) = x(k) + real(k * n)
  end do
  i = i + n
  call bump(i)
  call own(x(3))
  call user2
end subroutine

subroutine user2
  dllimport more
  volatile /more/
  common /more/ j(2)
  integer :: j
  j(2) = j(1) + j(2)
end subroutine

subroutine own(y)
  real :: y
  y = -y
end subroutine

integer function user3()
  dllimport shared
  save /shared/
  common /shared/ i, x(4)
  integer :: i
  real :: x
  user3 = i + int(x(1))
end function
