! CHARACTER results and dummies of module procedures whose lengths are
! MAX and MIN of expressions of the dummies, or LEN and LEN_TRIM of TRIM,
! ADJUSTL and ADJUSTR of a dummy, used from another unit.
module module_length_functions_m
  implicit none
contains
  function joined(s, n, sep) result(r)
    character(len=*), intent(in) :: s, sep
    integer, intent(in) :: n
    character(len=n * len(s) + max(n - 1, 0) * len(sep)) :: r
    integer :: i
    r = ''
    do i = 1, n
      if (i == 1) then
        r = s
      else
        r = r(1:(i - 1) * (len(s) + len(sep)) - len(sep)) // sep // s
      end if
    end do
  end function joined
  function widest(a, b, c) result(r)
    character(len=*), intent(in) :: a, b, c
    character(len=max(len(a), len_trim(b), (len(c) + 1) / 2)) :: r
    r = a
  end function widest
  function clipped(s, n) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=min(len(s), n, 10)) :: r
    r = s
  end function clipped
  function squeezed(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len_trim(adjustl(s))) :: r
    r = adjustl(s)
  end function squeezed
  function ended(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(trim(s)) + 1) :: r
    r = trim(s) // '.'
  end function ended
  function right(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len_trim(adjustr(s))) :: r
    r = adjustr(s)
  end function right
  subroutine show(k, s)
    integer, intent(in) :: k
    character(len=max(k, 1)) :: s
    print '(i3,1x,a,"|")', len(s), s
  end subroutine show
end module module_length_functions_m

program module_length_functions
  use module_length_functions_m
  implicit none
  character(len=12) :: w = 'abcdefghijkl'
  print '(a,"|",i3)', joined('ab', 3, '--'), len(joined('ab', 3, '--'))
  print '(a,"|",i3)', joined('xyz', 1, ', '), len(joined('xyz', 1, ', '))
  print '(i3)', len(joined('xyz', 0, ', '))
  print '(a,"|",i3)', widest('ab', 'cdef  ', 'g'), len(widest('ab', 'cdef  ', 'g'))
  print '(i3)', len(widest('a', 'b', repeat('c', 9)))
  print '(a,"|",i3)', clipped(w, 4), len(clipped(w, 4))
  print '(i3,i3)', len(clipped(w, 40)), len(clipped(w(1:3), 40))
  print '(a,"|",i3)', squeezed('  two words '), len(squeezed('  two words '))
  print '(a,"|",i3)', ended('  two words '), len(ended('  two words '))
  print '(a,"|",i3)', right('  two words '), len(right('  two words '))
  print '(i3)', len(squeezed('   '))
  call show(3, w)
  call show(0, w)
end program module_length_functions
