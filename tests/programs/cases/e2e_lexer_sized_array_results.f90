module lexer
  implicit none
  type tok
     character(len=1) :: kind
     character(len=10) :: text
  end type tok
  interface split
     module procedure split_default, split_with
  end interface
contains
  pure integer function count_words(s, seps)
    character(*), intent(in) :: s, seps
    integer :: i
    logical :: inword
    count_words = 0
    inword = .false.
    do i = 1, len(s)
       if (index(seps, s(i:i)) > 0) then
          inword = .false.
       else if (.not. inword) then
          inword = .true.
          count_words = count_words + 1
       end if
    end do
  end function count_words
  pure integer function count_default(s)
    character(*), intent(in) :: s
    count_default = count_words(s, ' ,')
  end function count_default
  function split_with(s, seps) result(t)
    character(*), intent(in) :: s, seps
    type(tok) :: t(count_words(s, seps))
    integer :: i, j, k
    k = 0
    i = 1
    do while (i <= len(s))
       if (index(seps, s(i:i)) > 0) then
          i = i + 1
          cycle
       end if
       j = i
       do while (j < len(s))
          if (index(seps, s(j+1:j+1)) > 0) exit
          j = j + 1
       end do
       k = k + 1
       t(k)%text = s(i:j)
       if (verify(s(i:j), '0123456789') == 0) then
          t(k)%kind = 'n'
       else
          t(k)%kind = 'w'
       end if
       i = j + 1
    end do
  end function split_with
  function split_default(s) result(t)
    character(*), intent(in) :: s
    type(tok) :: t(count_default(s))
    t = split_with(s, ' ,')
  end function split_default
end module lexer
program lexer_sized_results
  use lexer
  implicit none
  type(tok), allocatable :: ts(:)
  type(tok) :: fixed(3)
  character(len=50) :: line
  integer :: i, n
  line = 'alpha, 42 beta,,gamma 7 delta'
  n = size(split(trim(line)))
  print '(a,i0)', 'count ', n
  allocate (ts(n))
  ts = split(trim(line))
  print '(10(a1,":",a,1x))', (ts(i)%kind, trim(ts(i)%text), i = 1, n)
  print '(a,i0)', 'numbers ', count(ts%kind == 'n')
  fixed = split('x;y;zz', ';')
  print '(3(a,"/"))', fixed%text(1:2)
  fixed(1:2) = split('one two', ' ')
  print '(a)', trim(ts(size(ts))%text) // '.' // fixed(2)%text(1:1)
  deallocate (ts)
  print '(i0)', size(split(''))
  print '(i0)', size(split('  ,, ', ' ,'))
end program lexer_sized_results
