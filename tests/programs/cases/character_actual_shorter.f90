! A CHARACTER actual argument of a constant length shorter than its scalar
! dummy's constant length is warned of, for a module procedure, a generic's
! specific, a function and an interface body; an assumed-length dummy, a
! longer or equal actual and array dummies get no warning.
module character_actual_shorter_m
  implicit none
  interface gen
    module procedure s
  end interface
contains
  subroutine s(c)
    character(len=5), intent(in) :: c
    print '(i0)', len(c)
  end subroutine
  subroutine t(c, d, e)
    character(len=*), intent(in) :: c
    character(len=3), intent(in) :: d(2)
    character(len=4), intent(in) :: e
    print '(3(i0,1x))', len(c), len(d), len(e)
  end subroutine
  integer function f(c)
    character(len=3), intent(in) :: c
    f = len(c)
  end function
end module
program character_actual_shorter
  use character_actual_shorter_m
  implicit none
  interface
    subroutine x(c)
      character(len=6) :: c
    end subroutine
  end interface
  character(len=3) :: three(2)
  character(len=4) :: four
  character(len=8) :: eight
  three = 'abc'
  four = 'abcd'
  eight = 'abcdefgh'
  call s('abcde')
  call s(eight)
  call s('ab')
  call s(four(1:3))
  call gen('xy')
  call t('a', three, four)
  print '(i0)', f('z') + f(four)
  call x(eight)
  call x(four)
end program
subroutine x(c)
  character(len=6) :: c
  print '(a)', c(1:1)
end subroutine
