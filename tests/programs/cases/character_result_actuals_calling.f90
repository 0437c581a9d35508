! CHARACTER functions whose result length is computed from the actuals,
! a later reference's actual with function references in its subscripts
! or substring bounds: its offset and length are kept for the call.
module crac_m
contains
  function rev(s) result(r)
    character(*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: i
    do i = 1, len(s)
      r(i:i) = s(len(s) - i + 1:len(s) - i + 1)
    end do
  end function
  function join(s, t) result(r)
    character(*), intent(in) :: s, t
    character(len=len(s) + len(t) + 1) :: r
    r = s // '+' // t
  end function
  integer function two()
    two = 2
  end function
  subroutine both(a, b, *)
    character(*), intent(in) :: a, b
    write(*,'(a,"|",a,"|")') a, b
    if (len(b) > 2) return 1
  end subroutine
end module
program crac
  use crac_m
  character(len=12) :: w = 'hello world '
  character(len=4) :: ws(3) = (/ 'abcd', 'efgh', 'ijkl' /)
  integer :: v(3) = (/ 3, 1, 2 /)
  character(len=16) :: t
  write(*,'(a,"|",a,"|")') rev(w(1:0)), rev(w(at(2):at(6)))
  write(*,'(a,"|",a,"|")') rev(w(1:3)), rev(ws(two())(two():))
  write(*,'(a,"|",a,"|")') rev(w(1:1)), rev(ws(v(two()))(1:2))
  t = rev(w(7:8)) // rev(ws(at(3)))
  write(*,'(a,"|")') t
  t = join(w(1:1), w(2:2)) // join(w(at(3):4), ws(at(1)))
  write(*,'(a,"|")') t
  write(*,'(l2)') rev(w(1:2)) == rev(w(two():3)), rev(w(2:3)) == rev(w(at(1):two()))
  write(*,'(i3)') len(rev(w(1:5)) // rev(w(at(4):at(9))))
  write(*,'(a,"|",a,"|")') twice(w(1:1)), twice(ws(at(3))(at(2):3))
  call both(rev(w(1:2)), rev(w(at(2):at(3))), *10)
  call both(rev(w(1:2)), rev(w(at(2):at(4))), *10)
  write(*,'(a)') 'no branch'
10 write(*,'(a)') 'branched'
contains
  function twice(s) result(r)
    character(*), intent(in) :: s
    character(len=2 * len(s)) :: r
    r = s // s
  end function
  integer function at(k)
    integer, intent(in) :: k
    at = k
  end function
end program
