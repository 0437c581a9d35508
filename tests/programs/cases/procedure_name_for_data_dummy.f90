! A procedure name given for a data dummy of an explicit interface.
module pnd_strs
contains
  function pad_to(s, n) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=n) :: r
    r = s
  end function pad_to
  integer function twice(n)
    integer :: n
    twice = 2 * n
  end function
  subroutine fill(n)
    integer :: n
    n = 1
  end subroutine
  subroutine keep(k)
    integer :: k
    k = 0
  end subroutine
end module pnd_strs
subroutine pnd_take(p)
  use pnd_strs
  external :: p
  call keep(p)
end subroutine
program pnd
  use pnd_strs
  integer, external :: pnd_ext
  print '(3A)', '[', pad_to("abc", twice), ']'
  call keep(fill)
  call keep(k=twice)
  call keep(pnd_ext)
end program pnd
