! An object's own initial value replaces its type's default initialization
! without a message (module variables, PRIVATE ones, arrays, a SAVE local
! and a main program's variables); a DATA statement on a component with
! default initialization still warns that the storage is initialised twice.
module shapes
  implicit none
  type inner
    integer :: code = 42
    real :: w(2) = (/ 0.5, 1.5 /)
  end type inner
  type(inner), save :: one = inner(1, (/ 2.0, 3.0 /))
  type(inner), save :: many(60) = inner(7, 8.0)
  type(inner), save, private :: few(3) = (/ inner(1, 1.0), inner(2, 2.0), inner(3, 3.0) /)
contains
  subroutine show_few()
    print '(3I3,6F5.1)', few%code, few(1)%w, few(2)%w, few(3)%w
  end subroutine show_few
end module shapes

subroutine keep()
  use shapes, only: inner
  implicit none
  type(inner), save :: kept = inner(-5, -1.0)
  type(inner) :: plain
  print '(I4,2F6.1,I4,2F6.1)', kept, plain
end subroutine keep

program default_init_overridden
  use shapes
  implicit none
  type(inner) :: local(2) = inner(9, (/ 4.0, 5.0 /))
  type(inner) :: patched
  data patched%code / 3 /
  print '(I3,2F5.1,I3,2F5.1,I3,2F5.1)', one, many(1), many(60)
  print '(I3,2F5.1,I3,2F5.1)', local
  call show_few()
  call keep()
end program default_init_overridden
