! Elementwise MERGE of CHARACTER sources whose lengths are known only at
! run time: equal lengths select element by element; different lengths
! are message 1395 (the element is not stored).
program merge_character_lengths
  implicit none
  character(len=3) :: a(3), c(3)
  character(len=2) :: b(3)
  a = (/'abc', 'def', 'ghi'/)
  c = (/'123', '456', '789'/)
  b = 'xy'
  call pick(a, c, 'ZZZ')
  call pick(a(3:1:-1), c(::1), 'QQQ')
  call pick(a, b, 'zz ')
contains
  subroutine pick(t, f, s)
    character(len=*), intent(in) :: t(:), f(:), s
    logical :: m(3)
    m = (/.true., .false., .true./)
    print '(3("[",a,"]"))', merge(t, f, m)
    print '(3("[",a,"]"))', merge(t, s, .not. m)
    print '(3("[",a,"]"))', merge(t, f, .false.)
  end subroutine
end program
