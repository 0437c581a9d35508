! A statement after CONTAINS that is no header opens a procedure taken as a
! subroutine (1313); the next procedure header ends it, so the header and
! its END get no message.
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
end module header_ends_assumed_m
program header_ends_assumed_proc
  call t
  print *, g()
contains
  print *, 'no header'
  subroutine t
    print *, 't'
  end subroutine t
  function g()
    g = 4
  end function g
end program header_ends_assumed_proc
