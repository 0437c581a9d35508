! A product nested eight deep needs more x87 registers than there are: a
! value is spilled and its reload feeds a multiply, which must stay a load.
program x87_deep_product_spill
  implicit none
  real(8) :: a(16)
  real(4) :: s(16)
  integer :: i
  do i = 1, 16
    a(i) = 1.0d0 + 0.125d0*i
    s(i) = 1.0 + 0.25*i
  end do
  write (*,'(es22.13)') a(1) + ((a(16)-a(1))*((a(15)-a(2))*((a(14)-a(3))*((a(13)-a(4))* &
       ((a(12)-a(5))*((a(11)-a(6))*((a(10)-a(7))*(a(9)-a(8)))))))))
  write (*,'(es22.13)') a(2) - ((a(16)+a(1))-((a(15)+a(2))-((a(14)+a(3))-((a(13)+a(4))- &
       ((a(12)+a(5))-((a(11)+a(6))-((a(10)+a(7))-((a(9)+a(8))*(a(1)+a(2))))))))))
  write (*,'(es14.6)') (s(16)-s(1))*((s(15)-s(2))*((s(14)-s(3))*((s(13)-s(4))* &
       ((s(12)-s(5))*((s(11)-s(6))*((s(10)-s(7))*(s(9)-s(8))))))))
end program x87_deep_product_spill
