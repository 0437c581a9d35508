! CHARACTER CASE ranges bounded by a zero-length constant compare it as
! blanks, and bounds of bytes 0 or 255 are compared too: only the ends
! left open match every selector.
program select_case_char_bound_edges
  implicit none
  character(len=2) :: words(5)
  integer :: i
  words = (/ 'a ', '  ', 'zz', achar(1) // ' ', 'b ' /)
  do i = 1, size(words)
    call pick(trim(words(i)))
  end do
  call extremes(achar(255) // achar(255))
  call extremes(achar(0) // achar(0))
  call extremes('zz')
contains
  subroutine extremes(s)
    character(len=2), intent(in) :: s
    integer :: t(4)
    t = 0
    select case (s)
    case ('a':achar(255))
      t(1) = 1
    case ('0')
      t(1) = 2
    end select
    select case (s)
    case (achar(0):'b')
      t(2) = 1
    case ('z')
      t(2) = 2
    end select
    select case (s)
    case (:achar(0))
      t(3) = 1
    end select
    select case (s)
    case (achar(255):)
      t(4) = 1
    end select
    print '(a,4i2)', 'extremes:', t
  end subroutine extremes
  function same(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    r = s
  end function same
  subroutine pick(s)
    character(len=*), intent(in) :: s
    integer :: t(5)
    t = 0
    select case (s)
    case (:'')
      t(1) = 1
    case ('zz':)
      t(1) = 2
    end select
    select case (s)
    case ('a')
      t(2) = 1
    case (:'')
      t(2) = 2
    end select
    select case (s)
    case ('':)
      t(3) = 1
    end select
    select case (s)
    case ('b')
      t(4) = 1
    case ('':'')
      t(4) = 2
    case ('zzz':)
      t(4) = 3
    end select
    ! a selector with a temporary to release
    select case (same(s) // trim(s))
    case (:'')
      t(5) = 1
    case ('zz':)
      t(5) = 2
    end select
    print '(i2,a,5i2)', len(s), ':', t
  end subroutine pick
end program select_case_char_bound_edges
