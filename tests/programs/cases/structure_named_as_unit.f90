! A STRUCTURE may take the name of the main program or subroutine it is
! declared in (its name stands in slashes, apart from the unit's).
subroutine s(k)
  integer, intent(in) :: k
  structure /s/
    integer i
    real x
  end structure
  record /s/ r
  r.i = 2 * k
  r.x = 0.5 * k
  print '(i3,f5.1)', r.i, r.x
end subroutine s

program q
  structure /q/
    integer i
    structure /inner/ part
      character(len=4) tag
    end structure
  end structure
  record /q/ r
  call s(3)
  r.i = 5
  r.part.tag = 'abcd'
  print '(i3,1x,a)', r.i, r.part.tag
end program q
