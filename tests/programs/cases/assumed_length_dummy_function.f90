! Dummy functions of CHARACTER result: of assumed length (the length of
! the function passed), of a declared length, passed on to one of assumed
! length, with CHARACTER data dummies after them (their lengths keep
! their places among the hidden lengths), and a module function passed.
module letters
contains
  function pair(k)
    character(len=2) :: pair
    integer, intent(in) :: k
    pair = achar(96 + k) // achar(97 + k)
  end function
end module

program assumed_length_dummy_function
  use letters
  implicit none
  character(len=5), external :: name5
  character(len=3), external :: tag3
  call show(name5, 3, '<', '>')
  call show(pair, 1, '{', '}')
  call show(tag3, 2, '(', ')')
  call pass_on(name5, 4)
  call pass_on_assumed(name5, 4)
  call fixed(name5)
contains
  subroutine show(s, k, left, right)
    character(*) :: s
    external :: s
    integer :: k
    character(*) :: left, right
    print *, left // s(k) // right, len(s(k)), len(left // right)
  end subroutine
  subroutine pass_on(f, k)
    character(len=5) :: f
    external :: f
    integer :: k
    call show(f, k, '[', ']')
    call show(f, k + 1, 'ab', 'cd')
  end subroutine
  ! The same passed on from a dummy of assumed length: its received length.
  subroutine pass_on_assumed(f, k)
    character(*) :: f
    external :: f
    integer :: k
    call show(f, k, '[', ']')
    call show(f, k + 1, 'ab', 'cd')
  end subroutine
end program

character(len=5) function name5(k)
  integer :: k
  name5 = repeat(achar(64 + k), k)
end function

character(len=3) function tag3(k)
  integer :: k
  write (tag3, '(a, i2.2)') 't', k
end function

subroutine fixed(g)
  character(len=5) :: g
  external :: g
  character(len=8) :: both
  both = g(1) // g(2)
  print *, both, len(g(1))
end subroutine
