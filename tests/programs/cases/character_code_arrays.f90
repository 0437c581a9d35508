module m
  implicit none
  type pair
    character :: c
    integer :: n
  end type
contains
  elemental integer function f(c)
    character, intent(in) :: c
    f = iachar(c) + 1000
  end function
  elemental type(pair) function tag(c, n)
    character, intent(in) :: c
    integer, intent(in) :: n
    tag%c = c
    tag%n = n
  end function
  subroutine show(k)
    integer, intent(in) :: k(:)
    write (*, '(10i5)') k
  end subroutine
  ! Assumed-length dummies and an allocatable array of rank 2.
  subroutine codes(s, n)
    character(*), intent(in) :: s(:)
    integer, intent(in) :: n
    integer :: k(size(s))
    character, allocatable :: d(:,:)
    k = iachar(s(:)(n:n)) + ichar(s(:)(1:1))
    write (*, '(10i5)') k
    allocate (d(2, size(s)))
    d(1,:) = achar(k / 2)
    d(2,:) = char(len_trim(s) + 48)
    write (*, '(10a)') d
    write (*, '(10i5)') iachar(d)
  end subroutine
end module
program t
  use m
  implicit none
  character :: c(4) = (/'a','B','c','D'/)
  character(len=3) :: s(4) = (/'xyz','p r','abc',' lm'/)
  character :: d(4)
  integer :: k(4), v(4) = (/1,2,3,4/), iv(3) = (/4,1,3/), i
  type(pair) :: p(4)
  k = iachar(c);                       write (*, '(4i5)') k
  k = ichar(c);                        write (*, '(4i5)') k
  d = achar(v + 64);                   write (*, '(4a)') d
  d = char(v + 96);                    write (*, '(4a)') d
  k = iachar(achar(v + 64));           write (*, '(4i5)') k
  k = f(achar(v + 64));                write (*, '(4i5)') k
  p = tag(achar(v + 64), v);           write (*, '(4(a,i2))') p
  print '(4a)', achar(v + 64)
  d = char(v + 70, kind=1);            write (*, '(4a)') d
  k(1:3) = iachar(c(iv));              write (*, '(4i5)') k
  k(2:3) = ichar(c(2:4:2));            write (*, '(4i5)') k
  k = iachar(s(:)(2:2));               write (*, '(4i5)') k
  k = iachar(s(4:1:-1)(3:3)) - 96;     write (*, '(4i5)') k
  where (iachar(c) > 96) k = 1
  where (iachar(c) <= 96) k = iachar(c) * 2
  write (*, '(4i5)') k
  forall (i = 1:4) k(i) = iachar(c(i)) + i
  write (*, '(4i5)') k
  forall (i = 1:4, iachar(c(i)) > 96) d(i) = achar(iachar(c(i)) - 32)
  write (*, '(4a)') d
  k = (/ iachar(c(1:2)), ichar(c(3:4)) /); write (*, '(4i5)') k
  d = (/ achar(v(1:2) + 70), char(v(3:4) + 90) /); write (*, '(4a)') d
  call show(iachar(c))
  call show(iachar(s(:)(1:1)) + ichar(c))
  print '(4i5)', ichar(achar(iv + 64))
  write (*, '(i5)') sum(iachar(c))
  write (*, '(l2)') all(achar(iachar(c)) == c)
  call codes(s, 2)
  call codes(s(4:1:-3), 3)
  ! Operations holding elementwise character references as arguments.
  d = achar(iachar(c) + 1);            write (*, '(4a)') d
  write (*, '(4a)') char(iachar(c) + 1)
  write (*, '(8i5)') index(s // achar(v + 96), 'c'), index(adjustl(s) // 'x', 'l')
  d = achar(len_trim(s) + 64 + v);     write (*, '(4a)') d
  k = index(s, achar(len_trim(s(:)(2:3)) + 96)); write (*, '(4i5)') k
  k = f(achar(iachar(s(:)(3:3)) - 1)); write (*, '(4i5)') k
  where (achar(iachar(c) + 1) /= 'C') d = achar(len_trim(s) + 96)
  write (*, '(4a)') d
end program
