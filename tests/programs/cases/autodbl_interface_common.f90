! Under -Cp a function's result bound and result length read members of a
! COMMON block that only its interface body declares (and one the caller
! declares too): the body's block is laid out as the promoted definition's
! (n and m INTEGER(8), x REAL(8)), so the caller reads m and n where the
! definition put them.
subroutine setn
  integer :: n, m
  real :: x
  common /c/ n, x, m
  n = 3
  m = 2
  x = 1.5
end subroutine

function f(k) result(r)
  integer :: k, n, m
  real :: x
  common /c/ n, x, m
  real :: r(m)
  r = k * x
end function

function g(k) result(s)
  integer :: k, n, m
  real :: x
  common /c/ n, x, m
  character(len=n) :: s
  s = repeat('a', k)
end function

subroutine h
  integer :: kk = 4, n, m
  real :: x
  common /c/ n, x, m
  interface
    function f(k) result(r)
      integer :: k, n, m
      real :: x
      common /c/ n, x, m
      real :: r(m)
    end function
  end interface
  m = 3
  print *, f(kk), size(f(kk)), x
end subroutine

program autodbl_interface_common
  interface
    function f(k) result(r)
      integer :: k, n, m
      real :: x
      common /c/ n, x, m
      real :: r(m)
    end function
    function g(k) result(s)
      integer :: k, n, m
      real :: x
      common /c/ n, x, m
      character(len=n) :: s
    end function
  end interface
  integer :: kk = 2, k5 = 5, k1 = 1
  call setn
  print *, f(kk), size(f(kk))
  print *, '[', g(k5), ']', len(g(k1))
  call h
end program
