! CHARACTER results whose length reads an element of an assumed-shape
! CHARACTER(*) dummy, given actuals whose element length is neither a
! constant nor a variable's: sections of substrings of run-time bounds
! and array expressions of a CHARACTER(*) dummy (strided ones too).
! gfortran gives other lengths for the substring sections and the
! reversed concatenation: worked out by hand here.
program character_bound_actuals
  implicit none
  character(len=6) :: w(3) = (/ 'ab    ', 'cdef  ', 'g     ' /)
  integer :: n = 3, m = 2
  print '(3a,i3)', '[', tw(w(:)(1:n)), ']', len(tw(w(:)(1:n)))
  print '(3a,i3)', '[', tw(w(:)(m:n)), ']', len(tw(w(:)(m:n)))
  print '(3a,i3)', '[', tw(w(3:1:-1)(m:n + 2)), ']', len(tw(w(3:1:-1)(m:n + 2)))
  call sub('xyz')
contains
  function tw(w)
    character(len=*), intent(in) :: w(:)
    character(len=len_trim(w(2)) + len(w)) :: tw
    tw = w(2) // '1234567890'
  end function tw
  subroutine sub(c)
    character(len=*), intent(in) :: c
    print '(3a,i3)', '[', tw(w // c), ']', len(tw(w // c))
    print '(3a,i3)', '[', tw(c // w(3:1:-1)), ']', len(tw(c // w(3:1:-1)))
    print '(3a,i3)', '[', tw(c(1:m) // w(1:3:2)), ']', len(tw(c(1:m) // w(1:3:2)))
  end subroutine sub
end program character_bound_actuals
