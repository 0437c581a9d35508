! A statement after CONTAINS that is no header opens a procedure taken as a
! subroutine (1313); the next procedure header, typed FUNCTION ones too, or
! the host's END ends it, so neither gets a message, and the module file
! leaves the unnamed procedure out, so USE reads it.
module header_ends_assumed_m
  integer :: x = 0
contains
  x = 1
  subroutine s
    print *, 's', x
  end subroutine s
  x = 2
  function f()
    integer :: f
    f = 3
  end function f
  x = 3
  real function r(y)
    real :: y
    r = y * 2
  end function r
  x = 4
end module header_ends_assumed_m
program header_ends_assumed_proc
  use header_ends_assumed_m
  call s
  print *, f(), r(1.5)
  call t
  print *, g(), h(5)
contains
  print *, 'no header'
  subroutine t
    print *, 't'
  end subroutine t
  function g()
    g = 4
  end function g
  k = 1
  integer function h(k)
    integer :: k
    h = k + 1
  end function h
  k = 2
end program header_ends_assumed_proc
