! CHARACTER function results whose length the caller computes from the
! actual arguments, under intrinsics: ADJUSTL and ADJUSTR of them as
! operands of //, TRIM, LEN_TRIM and INDEX of them, concatenations of
! two; scalar results and array results (in PRINT lists, assignments,
! of assumed-shape dummies, as actual arguments).
module char_result_forms
  implicit none
contains
  function reps(s, n) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=len(s)*n) :: r
    integer :: i
    r = ''
    do i = 1, n
      r((i-1)*len(s)+1:i*len(s)) = s
    end do
  end function
  function repa(w) result(r)
    character(len=*), intent(in) :: w(:)
    character(len=len(w)+1) :: r(size(w))
    r = ' ' // w
  end function
  subroutine showc(v)
    character(len=*), intent(in) :: v(:)
    print '(a,2i3,a,8(a,"|"))', ' showc', size(v), len(v), ':', v
  end subroutine
  subroutine shows(v)
    character(len=*), intent(in) :: v
    print '(a,i3,3a)', ' shows', len(v), ' [', v, ']'
  end subroutine
  subroutine onshape(w)
    character(len=*), intent(in) :: w(:)
    character(len=8) :: y(size(w))
    print '(8(a,"|"))', adjustr(repa(w)) // 'z'
    y = adjustl(repa(w)) // '|'
    print '(8(a,"|"))', y
    print '(8i3)', len_trim(adjustl(repa(w)) // ' ')
  end subroutine
end module

program character_result_intrinsics
  use char_result_forms
  implicit none
  character(len=10) :: x, y(2)
  character(len=3) :: w(2), w3(3)
  integer :: n, iv(2)

  n = 2
  w = (/ 'a  ', 'bb ' /)
  ! Scalar results.
  x = adjustr(reps('ab', 2)) // 'z'
  print '(3a)', '[', x, ']'
  x = adjustl(reps(' a', n)) // 'z'
  print '(3a)', '[', x, ']'
  print '(8i3)', len_trim(reps('a ', n)), index(reps('ab', n), 'ba')
  print '(3a)', '[', trim(reps('a ', n)) // 'z', ']'
  print '(3a)', '[', reps('a', n) // reps('bc', n), ']'
  print '(3a)', '[', trim(adjustr(reps('ab ', n))) // 'z', ']'
  print '(3a)', '[', adjustr(reps('ab ', n)) // reps('c', n), ']'
  print '(8i3)', len(adjustr(reps('ab ', n)) // 'z'), len_trim(adjustl(reps(' ab', n)))
  print '(8i3)', index(reps('ab', n) // reps('cd', n), 'bc'), len_trim(reps('a ', n) // reps(' ', n))
  call shows(adjustr(reps('ab ', n)) // 'z')
  call shows(trim(reps('ab ', n)) // trim(reps('c ', n)))
  call shows(adjustl(reps(' a', n)) // adjustr(reps('b ', n)))
  y = (/ adjustr(reps('ab ', n)) // 'z', adjustl(reps(' ab', n)) // 'z' /)
  print '(8(a,"|"))', y
  ! Array results.
  print '(8(a,"|"))', adjustr(repa(w)) // 'z'
  print '(8(a,"|"))', 'y' // adjustl(repa(w))
  print '(8(a,"|"))', adjustr(repa(w)) // repa(w)
  print '(8(a,"|"))', adjustl(repa(w)) // adjustr(repa(w))
  print '(8i3)', len_trim(adjustr(repa(w)) // ' '), index(adjustr(repa(w)) // 'z', 'a')
  print '(8i3)', index(repa(w), 'b'), index(adjustr(repa(w)), 'a')
  y = adjustr(repa(w)) // 'z'
  print '(8(a,"|"))', y
  y = 'q' // adjustl(repa(w)) // 'z'
  print '(8(a,"|"))', y
  iv = (/ 2, 1 /)
  y = adjustr(repa(w(iv))) // 'z'
  print '(8(a,"|"))', y
  y = 'short'
  where (len_trim(adjustl(repa(w))) > 1) y = 'long'
  print '(8(a,"|"))', y
  call showc(adjustr(repa(w)))
  call showc(adjustr(repa(w)) // 'z')
  w3 = (/ 'a  ', 'bb ', ' c ' /)
  call onshape(w3)
  call onshape(w3(2:3))
end program
