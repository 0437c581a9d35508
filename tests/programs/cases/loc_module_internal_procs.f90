! LOC of module procedures (inside their module and through USE), of an
! internal procedure and of an EXTERNAL one: the procedure's entry, the
! same from every unit, different for different procedures.
module loc_procs_m
contains
  integer function f(x)
    integer :: x
    f = x
  end function
  subroutine s()
  end subroutine
  integer function f_here()
    f_here = loc(f)
  end function
  subroutine report()
    print *, loc(f) /= 0, loc(f) == loc(f), loc(s) /= loc(f)
  end subroutine
end module
program loc_module_internal_procs
  use loc_procs_m
  external e
  call report()
  print *, loc(f) == f_here(), loc(s) /= 0, loc(e) /= loc(f)
  call inner()
contains
  subroutine inner()
    print *, loc(h) /= 0, loc(h) == loc(h), loc(h) /= loc(e)
  end subroutine
  integer function h()
    h = 1
  end function
end program
subroutine e
end subroutine
