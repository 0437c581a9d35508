! A character comparison's count register under the graph-colouring
! allocator, with a value reloaded between the count's load and the comparison.
program string_count_register
  call work()
end program
subroutine work()
  implicit none
  integer :: ia(-12:60), ib(-12:60), i, k, w2, s1, s2
  integer(1) :: b1, c1(-12:60)
  integer(2) :: h2
  integer(8) :: q8
  character(len=3) :: cs(-12:60)
  do i = -12, 60
    ia(i) = mod(i * 37 + 11, 101) - 50
    ib(i) = mod(i * i, 23) - 7
    c1(i) = int(mod(i * 13, 61) - 30, 1)
    cs(i) = achar(97 + modulo(i * 7, 26)) // achar(97 + modulo(i * 5 + 3, 26)) // achar(97 + modulo(i, 26))
  end do
  s1 = 0; s2 = 0; k = 0; w2 = 0
  b1 = 0; h2 = 0
  b1 = 0; h2 = 0; q8 = 0
  do b1 = -113_1, -125_1, -1_1
    if (cs((int(b1) + 140)-1) <= cs(23)) then
      ib((int(b1) + 140)+6) = mod(ia((int(b1) + 140)+3), 997)
    end if
  end do
  s1 = min(s1, merge(merge(7, (6 - k), cs(k-6) >= cs(k+1)), (dim((-4), int(c1(k-5))) + (int(c1(27)) * 3)), min(k, &
      & (-9)) == 3))
  do h2 = 32744_2, 32763_2
    do while (w2 < 8 .and. (2 + int(c1(k-5))) > abs(ib((int(h2) - 32730)+5)))
      ia((int(h2) - 32730)-3) = mod((int(c1(36)) - mod((ib(k-2) + ib(k+5)), 7)), 997)
      s2 = mod(s2 * 3 + merge(ib(w2-2), 5, (ib((int(h2) - 32730)) + ib(w2-3)) < ib(w2+6)), 100003)
    end do
  end do
  print *, sum(ia), sum(ib), s1, s2, b1, h2
end subroutine
