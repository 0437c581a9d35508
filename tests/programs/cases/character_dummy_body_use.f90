! A USE'd module procedure whose dummy functions interface bodies describe
! (a CHARACTER(*) result, a REAL one) is passed functions of constant
! length and of other types; the references through the dummies get them.
module body_takers
contains
  subroutine take_text(h, f)
    interface
      function h(s)
        character(len=*), intent(in) :: s
        character(len=*) :: h
      end function h
      function f(x)
        real, intent(in) :: x
        real :: f
      end function f
    end interface
    write (*, '(3a,i2,f6.2)') '(', h('ab'), ')', len(h('xyz')), f(1.5)
  end subroutine take_text
end module body_takers
module body_givers
contains
  character(len=4) function plus(s)
    character(len=*), intent(in) :: s
    plus = s // '+'
  end function plus
  character(len=2) function ends(s)
    character(len=*), intent(in) :: s
    ends = s(1:1) // s(len(s):len(s))
  end function ends
  real function twice(x)
    real, intent(in) :: x
    twice = 2 * x
  end function twice
end module body_givers
program p
  use body_takers
  use body_givers
  call take_text(plus, twice)
  call take_text(ends, twice)
end program p
