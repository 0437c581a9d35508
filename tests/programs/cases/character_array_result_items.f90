! CHARACTER array function results whose element length the callee
! computes from its dummies (a CHARACTER scalar's LEN, an array dummy's
! LEN, SIZE and SUM of LEN_TRIM) written as output items themselves.
module result_items
  implicit none
contains
  function labels(s, w) result(r)
    character(len=*), intent(in) :: s, w(:)
    character(len=len(s) + size(w)) :: r(2)
    r(1) = s // repeat('*', size(w))
    r(2) = w(1)
  end function labels

  function fitted(w) result(r)
    character(len=*), intent(in) :: w(:)
    character(len=sum(len_trim(w))) :: r(size(w))
    integer :: i
    do i = 1, size(w)
      r(i) = repeat(trim(w(i)), 3)
    end do
  end function fitted

  function widths(v, w) result(r)
    integer, intent(in) :: v(:)
    character(len=*), intent(in) :: w(:)
    character(len=len(w)) :: r(3)
    r = w(size(v))
  end function widths
end module result_items

program character_array_result_items
  use result_items
  implicit none
  character(len=4) :: words(3) = (/ 'ab  ', 'cde ', 'f   ' /)
  integer :: k(2) = (/ 1, 2 /)
  write (*, '(2("[",a,"]"))') labels('xyz', words)
  print '(3("[",a,"]"))', fitted(words)
  print '(2("[",a,"]"))', fitted(words(2:3))
  write (*, '(3("[",a,"]"))') widths(k, words(3:1:-1))
  write (*, '(i0,1x,i0)') len(fitted(words)), size(fitted(words(1:2)))
end program character_array_result_items
