! CHARACTER functions of a length of their own dummies, given by a module
! or an interface body, passed to a dummy function of assumed length (by
! its interface body too, of a USE'd module procedure as well): the call
! has no length to pass. A constant length passes.
module length_units
contains
  function stars(n) result(c)
    integer, intent(in) :: n
    character(len=n) :: c
    c = repeat('*', n)
  end function stars
  character(len=len(s) + 1) function bang(s)
    character(len=*), intent(in) :: s
    bang = s // '!'
  end function bang
  character(len=3) function three(n)
    integer, intent(in) :: n
    three = repeat('+', n)
  end function three
  character(len=3) function three_text(s)
    character(len=*), intent(in) :: s
    three_text = s // '+'
  end function three_text
  subroutine take(h)
    character(len=*), external :: h
    write (*, '(3a)') '(', h(3), ')'
  end subroutine take
  subroutine take_text(h)
    character(len=*), external :: h
    write (*, '(3a)') '(', h('ab'), ')'
  end subroutine take_text
  subroutine take_mod_body(h)
    interface
      function h(s)
        character(len=*), intent(in) :: s
        character(len=*) :: h
      end function h
    end interface
    write (*, '(3a)') '(', h('ab'), ')'
  end subroutine take_mod_body
end module length_units
program p
  use length_units
  interface
    function dashes(n)
      integer, intent(in) :: n
      character(len=2*n) :: dashes
    end function dashes
    subroutine take_body(h)
      interface
        function h(s)
          character(len=*), intent(in) :: s
          character(len=*) :: h
        end function h
      end interface
    end subroutine take_body
  end interface
  call take(stars)
  call take_text(bang)
  call take(dashes)
  call take(three)
  call take_body(bang)
  call take_mod_body(bang)
  call take_mod_body(three_text)
end program p
function dashes(n)
  integer, intent(in) :: n
  character(len=2*n) :: dashes
  dashes = repeat('-', 2*n)
end function dashes
subroutine take_body(h)
  interface
    function h(s)
      character(len=*), intent(in) :: s
      character(len=*) :: h
    end function h
  end interface
  write (*, '(3a)') '(', h('ab'), ')'
end subroutine take_body
